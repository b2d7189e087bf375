#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/media/AudioClip.h"

namespace engine {

class AudioSource;
class Engine;

// What a mixer needs of one playing source.
struct AudioVoice {
    Ref<AudioSource> source{};
    std::shared_ptr<const AudioClip> clip{};
    // Seconds from the beginning of the clip.
    double time = 0.0;
    bool loop = false;
    // The source's volume times the global volume; 0 while the listener is paused.
    float volume = 0.0f;
    // A one-shot sound (no source): its number, unique for the run; 0 for a source.
    std::uint64_t oneShot = 0;
};

// The ears of the game: the global volume and pause over every audio source, and the list
// of sources a mixer plays. Reach it with engine.Service<AudioListener>().
//
// The pause holds every source where it is (their playback times stand still and they still
// count as playing); the game's sound setting switches it. Each frame, before the updates,
// it moves the playing sources on by the real time since the previous frame.
//
// It also plays one-shot sounds that belong to no source (a click, a shot, a footstep): they
// overlap freely, run in real time like sources, outlive the scene that started them (a
// button's click goes on while its press loads the next scene) and end with their clip.
// At most kMaxOneShots play at once; one more takes the place of the quietest (the oldest of
// the quietest), unless it is quieter still: a herd's distant roars never cut off the
// player's own shot.
class AudioListener final : public EngineSystem {
public:
    explicit AudioListener(Engine& engine);

    // 0 to 1, clamped; a value that is not a number is refused with one log line.
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    // The playing sources, in the order they were enabled, then the one-shots, oldest first.
    std::vector<AudioVoice> Voices() const;

    static constexpr std::size_t kMaxOneShots = 24;
    // Distance in metres up to which a sound placed in the world plays at its full volume;
    // beyond it the volume falls with the distance (half at twice as far).
    static constexpr float kFullVolumeDistance = 4.0f;
    // Beyond this distance a sound placed in the world is not played at all.
    static constexpr float kSilentDistance = 80.0f;

    // Plays `clip` once at `volume` (0 to 1, clamped; times the global volume), from the next
    // frame on. Nothing for an empty clip, a volume of 0 or one that is not a number.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1.0f);
    // The same, quieter with the distance from the ears (see SetEars) to `position`.
    void PlayOneShotAt(std::shared_ptr<const AudioClip> clip, Vector3 position,
                       float volume = 1.0f);
    // The object the world is heard from (the player's camera); without one, every sound
    // placed in the world plays at its own volume.
    void SetEars(Ref<SceneObject> ears) { ears_ = ears; }
    // The volume a sound at `position` gets from its own `volume`.
    float VolumeAt(Vector3 position, float volume) const;
    std::size_t OneShotCount() const { return oneShots_.size(); }

    // AudioSource side: sources take part while they are enabled on active objects.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

    void OnInput() override;

private:
    struct OneShot {
        std::uint64_t id = 0;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        double time = 0.0;
        std::uint64_t startFrame = 0;
    };

    Engine& engine_;
    float volume_ = 1.0f;
    bool paused_ = false;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<OneShot> oneShots_;
    std::uint64_t nextOneShot_ = 1;
    Ref<SceneObject> ears_;
};

}  // namespace engine
