#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/core/Object.h"
#include "platform/engine/media/AudioListener.h"

namespace engine::host {

// Mixes the audio listener's voices into interleaved samples at the sound device's rate, on
// the main thread. Each voice keeps its own play position here, moved on by exactly what was
// mixed, so the sound runs on without gaps between frames; it follows the source again when
// the source jumps (a restart, a seek, a new clip), which is when the two differ by more than
// kResyncSeconds. Clips at another rate are resampled linearly; a mono clip plays on every
// channel, a clip with more channels gives its first ones.
//
// Nothing clips: the sum goes through a peak limiter whose ceiling sits below full scale.
// Quiet sums pass untouched; a peak above the ceiling turns the gain down at once, on that
// very sample (so no sample ever goes over), and the gain comes back smoothly over
// kReleaseSeconds, so a burst of gunfire over the music ducks rather than distorts.
class AudioMixer {
public:
    static constexpr double kResyncSeconds = 0.25;
    // The limiter's ceiling: about -1 dB below full scale.
    static constexpr float kCeiling = 0.89f;
    // Time for the limiter's gain to come most of the way back after a loud peak.
    static constexpr float kReleaseSeconds = 0.08f;

    // `channels` 1 or 2; the device's rate in hertz.
    AudioMixer(int sampleRate, int channels);

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }

    // Mixes out.size() / Channels() frames of `voices` into `out` (overwritten), moving each
    // voice's position on by that much. Voices that no longer appear are forgotten.
    void Mix(std::span<const AudioVoice> voices, std::span<float> out);
    // Silence, with nothing moved on (the game is paused or held behind an ad).
    void MixSilence(std::span<float> out) const;

    // Voices being followed now.
    std::size_t TrackedVoices() const { return tracked_.size(); }
    // The limiter's gain now: 1 when nothing was too loud lately.
    float LimiterGain() const { return gain_; }

private:
    struct Tracked {
        Ref<AudioSource> source;
        std::uint64_t oneShot = 0;
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;    // seconds into the clip, as mixed
        double sourceTime = 0.0;  // the source's own playback time when last seen
        bool finished = false;  // a clip that does not loop ran out
        bool seen = false;
    };

    Tracked& Follow(const AudioVoice& voice);
    void MixVoice(const AudioVoice& voice, Tracked& tracked, std::span<float> out);
    void LimitPeaks(std::span<float> out);

    int sampleRate_;
    int channels_;
    std::vector<Tracked> tracked_;
    float gain_ = 1.0f;
    float release_ = 0.0f;  // how much of the way back to 1 the gain goes per frame
};

}  // namespace engine::host
