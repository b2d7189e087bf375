#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/engine/core/Component.h"
#include "platform/engine/media/AudioClip.h"

namespace engine {

// Plays one clip at a time: music, an ambient sound, a gun's shot. Playback time runs in
// real time, as a loudspeaker does, so a sound goes on while the game is frozen at time
// scale 0 (the end of a mission); the AudioListener's global pause is what stops all sound
// at once. The time advances once a frame, before the frame's updates, by the real time
// since the previous frame; a source started in a frame first moves on in the next one.
//
// Headless, a source keeps its state and time only. A host that mixes reads the playing
// sources from the AudioListener.
class AudioSource final : public Component {
public:
    // Start again from the beginning at the end of the clip; otherwise stop there.
    bool loop = false;
    // Play every time the source is enabled (and so when its scene starts).
    bool playOnAwake = false;

    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // A different clip stops the source and rewinds it; the same clip changes nothing.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    // 0 (silent) to 1; values outside are clamped, a value that is not a number is refused
    // with one log line.
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    // Plays from the playback time: the beginning after Stop, after the clip ended or after
    // a new clip, the paused point after Pause, or a time set with SetPlaybackTime. A source
    // that is already playing starts again from the beginning. Without a clip, or while the
    // source is disabled or its object inactive, nothing plays and one line is logged.
    void Play();
    // Holds the playback time; UnPause (or Play) goes on from there.
    void Pause();
    // Goes on after Pause; does nothing to a source that was not paused.
    void UnPause();
    // Stops and rewinds to the beginning.
    void Stop();

    // Playing, and not paused by Pause. The listener's global pause does not change it: the
    // sound is held, not stopped, so code that restarts stopped music does not restart it.
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }

    // Seconds from the beginning of the clip (0 without a clip).
    double PlaybackTime() const { return time_; }
    // Clamped to the clip's length; a value that is not a number is refused with one line.
    void SetPlaybackTime(double seconds);
    // The playback time as a sample frame of the clip.
    std::size_t PlaybackFrame() const;

    void OnEnable() override;
    void OnDisable() override;

    // AudioListener side: `seconds` of real time passed in frame `frame`.
    void Advance(double seconds, std::uint64_t frame);

private:
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    double time_ = 0.0;
    bool playing_ = false;
    bool paused_ = false;
    // The frame in which the source last began to play; it does not move on in that frame.
    std::uint64_t startFrame_ = 0;
};

}  // namespace engine
