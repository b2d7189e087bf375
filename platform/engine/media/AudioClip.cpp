/*
 * Turns raw samples into an immutable clip. Create checks the rate, the channel count, the frame
 * layout and every sample before it calls the private constructor, so Length and Frames can divide
 * without testing for 0.
 */
#include "platform/engine/media/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                                   std::vector<float> samples) {
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
        Log::Errorf("Audio clip \"{}\" refused: sample rate {} Hz is outside {}..{}", name,
                    sampleRate, kMinSampleRate, kMaxSampleRate);
        return nullptr;
    }
    // Has to come before the remainder below, which would divide by zero for 0 channels.
    if (channels < 1 || channels > kMaxChannels) {
        Log::Errorf("Audio clip \"{}\" refused: {} channels is outside 1..{}", name, channels,
                    kMaxChannels);
        return nullptr;
    }
    // Seven samples in two channels leave one over and are refused. An empty list passes and makes
    // a clip of length 0, which the players handle themselves.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Errorf("Audio clip \"{}\" refused: {} samples do not make whole frames of {} channels",
                    name, samples.size(), channels);
        return nullptr;
    }
    for (float& sample : samples) {
        // Tested before the clamp, which would turn an infinity into a plausible 1 or -1.
        if (!std::isfinite(sample)) {
            Log::Errorf("Audio clip \"{}\" refused: it holds a sample that is not a number", name);
            return nullptr;
        }
        sample = std::clamp(sample, -1.0f, 1.0f);
    }
    // The constructor is private so that every clip went through these checks.
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

// 44100 stereo samples are 22050 frames, which at 44100 Hz last 0.5 s.
double AudioClip::Length() const {
    return static_cast<double>(Frames()) / static_cast<double>(sampleRate_);
}

}  // namespace engine
