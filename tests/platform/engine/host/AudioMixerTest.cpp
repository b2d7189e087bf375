#include "platform/engine/host/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <memory>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/media/AudioClip.h"
#include "platform/engine/media/AudioSource.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioVoice;
using engine::host::AudioMixer;

// A clip whose sample n is (n + 1) / scale, so every mixed value says where it came from.
std::shared_ptr<const AudioClip> Ramp(int frames, int rate = 8000, float scale = 100.0f) {
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(i + 1) / scale;
    }
    return AudioClip::Create("ramp", rate, 1, std::move(samples));
}

class AudioMixerTest : public ::testing::Test {
protected:
    AudioVoice Voice(std::shared_ptr<const AudioClip> clip, double time = 0.0, float volume = 1.0f,
                     bool loop = false) {
        return AudioVoice{engine::Ref<AudioSource>(*source), std::move(clip), time, loop, volume};
    }
    std::vector<float> Mix(AudioMixer& mixer, const std::vector<AudioVoice>& voices,
                           std::size_t frames) {
        std::vector<float> out(frames * static_cast<std::size_t>(mixer.Channels()), 9.0f);
        mixer.Mix(voices, out);
        return out;
    }

    engine::Engine engine;
    AudioSource* source = &engine.CreateObject("Speaker").AddComponent<AudioSource>();
};

TEST_F(AudioMixerTest, AMonoClipPlaysOnBothChannelsAtItsVolumeAndGoesOnWithoutAGap) {
    AudioMixer mixer(8000, 2);
    const auto clip = Ramp(10);
    const std::vector<AudioVoice> voices = {Voice(clip, 0.0, 0.5f)};
    const std::vector<float> first = Mix(mixer, voices, 3);
    EXPECT_FLOAT_EQ(first[0], 0.005f);
    EXPECT_FLOAT_EQ(first[1], 0.005f);
    EXPECT_FLOAT_EQ(first[4], 0.015f);
    // The engine's own playback time has not moved (it moves once a frame); the mixer goes
    // on from where it stopped rather than starting over.
    const std::vector<float> second = Mix(mixer, voices, 2);
    EXPECT_FLOAT_EQ(second[0], 0.02f);
    EXPECT_FLOAT_EQ(second[2], 0.025f);
}

TEST_F(AudioMixerTest, AClipThatDoesNotLoopStopsAtItsEndAndALoopWrapsAround) {
    AudioMixer mixer(8000, 1);
    const auto clip = Ramp(4);
    const std::vector<float> once = Mix(mixer, {Voice(clip)}, 6);
    EXPECT_EQ(once, (std::vector<float>{0.01f, 0.02f, 0.03f, 0.04f, 0.0f, 0.0f}));

    AudioMixer looping(8000, 1);
    const std::vector<float> loop = Mix(looping, {Voice(clip, 0.0, 1.0f, true)}, 6);
    EXPECT_FLOAT_EQ(loop[4], 0.01f);
    EXPECT_FLOAT_EQ(loop[5], 0.02f);
}

TEST_F(AudioMixerTest, ASourceThatStartsAgainOrJumpsIsFollowed) {
    AudioMixer mixer(8000, 1);
    const auto clip = Ramp(8000, 8000, 100000.0f);
    Mix(mixer, {Voice(clip, 0.0)}, 100);
    Mix(mixer, {Voice(clip, 0.0125)}, 100);  // the engine's frame went by
    // Played again from the start (the next shot of a gun): back to the beginning, however
    // close that is to where the mixer was.
    EXPECT_FLOAT_EQ(Mix(mixer, {Voice(clip, 0.0)}, 1)[0], 0.00001f);
    // Moved far ahead (a seek): from there.
    EXPECT_FLOAT_EQ(Mix(mixer, {Voice(clip, 0.5)}, 1)[0], 0.04001f);
    // A small difference is only the engine's frame-by-frame clock: the mixer keeps its own.
    EXPECT_FLOAT_EQ(Mix(mixer, {Voice(clip, 0.5000625)}, 1)[0], 0.04002f);
}

TEST_F(AudioMixerTest, AClipAtAnotherRateIsResampledAndLoudSumsStayBelowFullScale) {
    AudioMixer mixer(16000, 1);
    const std::vector<float> slow = Mix(mixer, {Voice(Ramp(4))}, 4);
    // Each clip sample lasts two device samples, halfway values between them.
    EXPECT_FLOAT_EQ(slow[0], 0.01f);
    EXPECT_FLOAT_EQ(slow[1], 0.015f);
    EXPECT_FLOAT_EQ(slow[2], 0.02f);

    AudioMixer loud(8000, 1);
    const auto full = AudioClip::Create("full", 8000, 1, std::vector<float>(8, 1.0f));
    auto& second = engine.CreateObject("Second").AddComponent<AudioSource>();
    const std::vector<AudioVoice> both = {
        Voice(full), AudioVoice{engine::Ref<AudioSource>(second), full, 0.0, false, 1.0f}};
    for (const float sample : Mix(loud, both, 8)) {
        EXPECT_LE(sample, AudioMixer::kCeiling);
        EXPECT_GT(sample, 0.85f);
    }
}

TEST_F(AudioMixerTest, ManyLoudVoicesTogetherNeverReachFullScaleAndTheGainComesBack) {
    // A firefight: forty voices at full volume, square waves and a full-scale hum, a few
    // starting part way in, on top of each other.
    AudioMixer mixer(8000, 2);
    std::vector<float> square(800);
    for (std::size_t i = 0; i < square.size(); ++i) {
        square[i] = (i / 10) % 2 == 0 ? 1.0f : -1.0f;
    }
    const auto loud = AudioClip::Create("square", 8000, 1, square);
    const auto hum = AudioClip::Create("hum", 8000, 1, std::vector<float>(800, -1.0f));
    std::vector<AudioVoice> voices;
    for (int v = 0; v < 40; ++v) {
        auto& speaker = engine.CreateObject("Speaker" + std::to_string(v)).AddComponent<AudioSource>();
        voices.push_back(AudioVoice{engine::Ref<AudioSource>(speaker), v % 3 == 0 ? hum : loud,
                                    0.01 * (v % 5), false, 1.0f});
    }
    float loudest = 0.0f;
    for (int block = 0; block < 4; ++block) {
        for (const float sample : Mix(mixer, voices, 150)) {
            loudest = std::max(loudest, std::fabs(sample));
        }
    }
    EXPECT_LE(loudest, AudioMixer::kCeiling);
    EXPECT_LT(AudioMixer::kCeiling, 1.0f);
    EXPECT_GT(loudest, 0.8f) << "limited, not muted";
    EXPECT_LT(mixer.LimiterGain(), 0.1f);

    // Once the burst is over, a quiet sound passes untouched again after the release.
    const std::vector<AudioVoice> quiet = {Voice(Ramp(8000, 8000, 100000.0f))};
    Mix(mixer, quiet, 8 * static_cast<std::size_t>(AudioMixer::kReleaseSeconds * 8000.0f));
    EXPECT_GT(mixer.LimiterGain(), 0.999f);
}

TEST_F(AudioMixerTest, VoicesThatStoppedAreForgotten) {
    AudioMixer mixer(8000, 1);
    Mix(mixer, {Voice(Ramp(10))}, 2);
    EXPECT_EQ(mixer.TrackedVoices(), 1u);
    Mix(mixer, {}, 2);
    EXPECT_EQ(mixer.TrackedVoices(), 0u);
}

}  // namespace
