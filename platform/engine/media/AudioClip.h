#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound as PCM samples: 32-bit floats from -1 to 1, interleaved by channel, at a sample
// rate in hertz. Clips are shared, immutable assets: many sources may play the same clip,
// and a source keeps its clip alive while it holds it. The game makes its clips in code
// (AudioSynth); nothing is loaded from files.
class AudioClip {
public:
    static constexpr int kMinSampleRate = 8000;
    static constexpr int kMaxSampleRate = 192000;
    static constexpr int kMaxChannels = 8;

    // Empty, with one log line naming the clip, when the sample rate is outside
    // 8000..192000 Hz, the channel count outside 1..8, the sample count not a whole number
    // of frames, or a sample is not a finite number. Samples beyond -1..1 are clamped.
    static std::shared_ptr<const AudioClip> Create(std::string name, int sampleRate, int channels,
                                                   std::vector<float> samples);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    // Sample frames: one sample per channel each.
    std::size_t Frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Seconds of sound.
    double Length() const;
    // Interleaved samples, Frames() × Channels() of them.
    std::span<const float> Samples() const { return samples_; }

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

}  // namespace engine
