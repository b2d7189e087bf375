/*
 * Sums the current voices into one buffer, resampling each clip to the device's rate, and then
 * limits the peaks of the sum. For each voice Mix has Follow find or create its Tracked entry and
 * settle where in the clip to play, after which MixVoice adds the samples and stores the new
 * position. Entries and the limiter's gain last from one call to the next, so consecutive buffers
 * join up without a jump.
 */
#include "platform/engine/host/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine::host {
namespace {

// The distance between two positions in a clip, the short way round for a loop.
double Drift(double a, double b, double length, bool loop) {
    double drift = a - b;
    if (loop && length > 0.0) {
        // The remainder is taken to the nearest multiple: 0.1 and 9.9 in a 10 s loop differ by
        // -9.8, which becomes 0.2.
        drift = std::remainder(drift, length);
    }
    return std::fabs(drift);
}

}  // namespace

// The rate is at least 1 because it is divided by later. At 48000 Hz the release spans 0.08 *
// 48000 = 3840 frames, so release_ is about 0.00026.
AudioMixer::AudioMixer(int sampleRate, int channels)
    : sampleRate_(std::max(sampleRate, 1)), channels_(std::clamp(channels, 1, 2)) {
    // A one-pole return: after kReleaseSeconds the gain has made up all but 1/e of the way.
    release_ = 1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(sampleRate_)));
}

void AudioMixer::MixSilence(std::span<float> out) const {
    std::fill(out.begin(), out.end(), 0.0f);
}

// A voice is identified by its source and oneShot together, so one source can have several
// entries. The reference points into tracked_ and holds only until the next call, which may grow
// the vector.
AudioMixer::Tracked& AudioMixer::Follow(const AudioVoice& voice) {
    for (Tracked& tracked : tracked_) {
        if (tracked.source == voice.source && tracked.oneShot == voice.oneShot) {
            // A source that went back (played again: a gun's next shot) starts over, however
            // short its clip; one far from where we are was moved (a seek).
            const bool restarted = !voice.loop && voice.time < tracked.sourceTime;
            if (tracked.clip != voice.clip) {
                tracked = Tracked{voice.source, voice.oneShot, voice.clip, voice.time, voice.time};
            } else if (restarted || Drift(tracked.position, voice.time, voice.clip->Length(),
                                          voice.loop) > kResyncSeconds) {
                tracked.position = voice.time;
                tracked.finished = false;
            }
            // Recorded on every call, so that the next one can tell a source that went back from
            // one that played on.
            tracked.sourceTime = voice.time;
            return tracked;
        }
    }
    tracked_.push_back(Tracked{voice.source, voice.oneShot, voice.clip, voice.time, voice.time});
    return tracked_.back();
}

void AudioMixer::Mix(std::span<const AudioVoice> voices, std::span<float> out) {
    MixSilence(out);
    for (Tracked& tracked : tracked_) {
        tracked.seen = false;
    }
    for (const AudioVoice& voice : voices) {
        // Skipped voices are not marked as seen, so their entries go too. An empty clip must not
        // reach MixVoice, which wraps by the clip's frame count.
        if (!voice.clip || voice.clip->Frames() == 0) {
            continue;
        }
        Tracked& tracked = Follow(voice);
        tracked.seen = true;
        MixVoice(voice, tracked, out);
    }
    std::erase_if(tracked_, [](const Tracked& tracked) { return !tracked.seen; });
    LimitPeaks(out);
}

// One gain serves all channels of a frame, so the balance between left and right is kept while the
// level drops.
void AudioMixer::LimitPeaks(std::span<float> out) {
    const auto channels = static_cast<std::size_t>(channels_);
    for (std::size_t frame = 0; frame + channels <= out.size(); frame += channels) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < channels; ++c) {
            peak = std::max(peak, std::fabs(out[frame + c]));
        }
        // The gain recovers before the peak test, so the recovery itself cannot lift this frame
        // above the ceiling.
        gain_ += (1.0f - gain_) * release_;
        if (peak * gain_ > kCeiling) {
            // A peak of 1.78 at gain 1 sets the gain to 0.89 / 1.78 = 0.5.
            gain_ = kCeiling / peak;
        }
        for (std::size_t c = 0; c < channels; ++c) {
            // The clamp only guards against rounding in the division above.
            out[frame + c] = std::clamp(out[frame + c] * gain_, -kCeiling, kCeiling);
        }
    }
}

void AudioMixer::MixVoice(const AudioVoice& voice, Tracked& tracked, std::span<float> out) {
    const AudioClip& clip = *voice.clip;
    const std::size_t frames = out.size() / static_cast<std::size_t>(channels_);
    const double clipFrames = static_cast<double>(clip.Frames());
    // Clip frames per output frame: a 44100 Hz clip on a 48000 Hz device moves on by 0.91875.
    const double step = static_cast<double>(clip.SampleRate()) / sampleRate_;
    const auto clipChannels = static_cast<std::size_t>(clip.Channels());
    const std::span<const float> samples = clip.Samples();
    double at = tracked.position * clip.SampleRate();
    for (std::size_t frame = 0; frame < frames; ++frame) {
        if (at >= clipFrames) {
            if (!voice.loop) {
                tracked.finished = true;
                break;
            }
            // Keeps the fraction past the end, so the loop stays in time instead of restarting at
            // exactly 0.
            at = std::fmod(at, clipFrames);
        }
        if (tracked.finished) {
            break;
        }
        const auto first = static_cast<std::size_t>(at);
        // The last frame blends into the first one when looping, and into itself otherwise, so
        // nothing past the samples is read.
        const std::size_t second =
            first + 1 < clip.Frames() ? first + 1 : (voice.loop ? 0 : first);
        const auto blend = static_cast<float>(at - static_cast<double>(first));
        for (std::size_t channel = 0; channel < static_cast<std::size_t>(channels_); ++channel) {
            const std::size_t from = std::min(channel, clipChannels - 1);
            const float a = samples[first * clipChannels + from];
            const float b = samples[second * clipChannels + from];
            out[frame * static_cast<std::size_t>(channels_) + channel] +=
                voice.volume * (a + (b - a) * blend);
        }
        at += step;
    }
    if (!tracked.finished) {
        tracked.position = at / clip.SampleRate();
    }
}

}  // namespace engine::host
