/*
 * Checks what AudioClip::Create makes of raw samples: good input becomes a clip that reports
 * frames and seconds, samples outside -1 to 1 are clamped, and a bad rate, channel count or buffer
 * gives a null pointer and one log line.
 */
#include "platform/engine/media/AudioClip.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/engine/log/Log.h"

namespace {

using engine::AudioClip;

TEST(AudioClipTest, LengthComesFromFramesAndSampleRate) {
    // 8000 samples over 2 channels make 4000 frames, and 4000 frames at 8000 Hz last 0.5 s.
    // Samples() still counts single samples, not frames.
    const auto clip = AudioClip::Create("stereo", 8000, 2, std::vector<float>(8000, 0.25f));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Frames(), 4000u);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
    EXPECT_EQ(clip->Samples().size(), 8000u);
}

TEST(AudioClipTest, SamplesBeyondFullScaleAreClamped) {
    const auto clip = AudioClip::Create("loud", 8000, 1, {-3.0f, 0.5f, 2.0f});
    ASSERT_TRUE(clip);
    EXPECT_EQ(std::vector<float>(clip->Samples().begin(), clip->Samples().end()),
              (std::vector<float>{-1.0f, 0.5f, 1.0f}));
}

TEST(AudioClipTest, MalformedClipsAreRefusedWithOneLine) {
    struct Case {
        const char* what;
        int sampleRate;
        int channels;
        std::vector<float> samples;
    };
    // The nine-channel row passes nine samples, one whole frame, so that only its channel count is
    // wrong.
    const Case cases[] = {
        {"rate too low", 7999, 1, {0.0f}},
        {"rate too high", 192001, 1, {0.0f}},
        {"no channel", 44100, 0, {0.0f}},
        {"too many channels", 44100, 9, std::vector<float>(9, 0.0f)},
        {"half a frame", 44100, 2, {0.0f, 0.0f, 0.0f}},
        {"not a number", 44100, 1, {0.0f, std::numeric_limits<float>::quiet_NaN()}},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row keeps one row's line out of the next row's count.
        engine::LogCapture log;
        EXPECT_EQ(AudioClip::Create("bad", c.sampleRate, c.channels, c.samples), nullptr) << c.what;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
    }
}

}  // namespace
