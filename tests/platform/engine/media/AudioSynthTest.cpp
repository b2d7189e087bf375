/*
 * Measures generated clips instead of comparing them with stored samples: pitch is read by
 * counting rising zero crossings, and level by taking the largest absolute sample. Tones, melodies
 * and noise are made through AudioSynth and their samples passed to these two helpers. The last
 * test checks that bad arguments give no clip and exactly one log line each.
 */
#include "platform/engine/media/AudioSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/log/Log.h"

namespace {

using engine::AudioSynth;
using engine::Note;
using engine::Waveform;

// Sign changes from negative to non-negative: one per period of a periodic wave.
int RisingCrossings(std::span<const float> samples) {
    int crossings = 0;
    // Starts at 1 since each sample is compared with the one before it; a span of none or one
    // gives 0.
    for (std::size_t i = 1; i < samples.size(); ++i) {
        // Zero counts as non-negative, so a wave that starts at 0 does not have its first rise
        // counted. That is why the callers allow a difference of 1.
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            ++crossings;
        }
    }
    return crossings;
}

// Gives 0 for an empty span, the same as for silence.
float Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (const float sample : samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

TEST(AudioSynthTest, ATonesPitchLengthAndLevelAreWhatWasAskedFor) {
    for (const Waveform waveform :
         {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Sawtooth}) {
        const auto clip =
            AudioSynth::Tone("beep", 440.0f, 1.0f, {.waveform = waveform, .amplitude = 0.4f});
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->SampleRate(), 44100);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Frames(), 44100u);
        // 440 Hz for one second is 440 periods, whatever the waveform.
        EXPECT_NEAR(RisingCrossings(clip->Samples()), 440, 1) << static_cast<int>(waveform);
        EXPECT_NEAR(Peak(clip->Samples()), 0.4f, 0.01f);
        // Faded in and out: no click at either end.
        EXPECT_EQ(clip->Samples().front(), 0.0f);
        EXPECT_EQ(clip->Samples().back(), 0.0f);
    }
}

TEST(AudioSynthTest, AMelodyPlaysItsNotesInOrderWithSilentRests) {
    // A frequency of 0 marks a rest. At 8000 Hz the notes take 2000, 1000 and 2000 frames, which
    // is where the subspans below are cut.
    const Note notes[] = {{AudioSynth::MidiNoteFrequency(60), 0.25f},
                          {0.0f, 0.125f},
                          {AudioSynth::MidiNoteFrequency(72), 0.25f}};
    const auto clip = AudioSynth::Melody("jingle", notes, {.sampleRate = 8000});
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Frames(), 5000u);  // 0.625 s
    const auto samples = clip->Samples();
    // 261.626 Hz for 0.25 s is about 65.4 periods; the octave above doubles that to about 130.8.
    EXPECT_NEAR(RisingCrossings(samples.subspan(0, 2000)), 65, 1);  // middle C, 0.25 s
    // Exactly 0, so no tail of the first note may run into the rest.
    EXPECT_EQ(Peak(samples.subspan(2000, 1000)), 0.0f);
    EXPECT_NEAR(RisingCrossings(samples.subspan(3000, 2000)), 131, 1);  // an octave up
}

TEST(AudioSynthTest, NoiseIsTheSameForTheSameSeed) {
    const auto a = AudioSynth::Noise("wind", 0.1f, 7, {.sampleRate = 8000});
    const auto b = AudioSynth::Noise("wind", 0.1f, 7, {.sampleRate = 8000});
    const auto c = AudioSynth::Noise("wind", 0.1f, 8, {.sampleRate = 8000});
    ASSERT_TRUE(a && b && c);
    // Spans have no comparison of their own, so the samples are copied into vectors that compare
    // by value.
    const auto samples = [](const auto& clip) {
        return std::vector<float>(clip->Samples().begin(), clip->Samples().end());
    };
    EXPECT_EQ(samples(a), samples(b));
    EXPECT_NE(samples(a), samples(c));
    // No amplitude was given, so the upper bound applies to the default one; the lower bound rules
    // out noise that is nearly silent.
    EXPECT_LE(Peak(a->Samples()), 0.5f);
    EXPECT_GT(Peak(a->Samples()), 0.25f);
}

TEST(AudioSynthTest, MidiNotesFollowEqualTemperament) {
    EXPECT_FLOAT_EQ(AudioSynth::MidiNoteFrequency(69), 440.0f);
    EXPECT_FLOAT_EQ(AudioSynth::MidiNoteFrequency(81), 880.0f);
    // Each semitone multiplies the frequency by 2^(1/12). Note 60 is nine below 69: 440 *
    // 2^(-9/12) is about 261.626.
    EXPECT_NEAR(AudioSynth::MidiNoteFrequency(60), 261.626f, 1e-3f);
}

TEST(AudioSynthTest, BadArgumentsMakeNoClipAndLogOneLine) {
    const Note emptyNote[] = {{440.0f, 0.0f}};
    const Note tooHigh[] = {{30000.0f, 1.0f}};
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures. The two note arrays above
        // would have to be captured, so they get a loop of their own at the end.
        std::shared_ptr<const engine::AudioClip> (*make)();
    };
    // 22050 Hz is exactly half of the default 44100, so the limit itself is refused too. In the
    // sample rate row 440 Hz is also above half of 100, and still just one line may be logged.
    const Case cases[] = {
        {"zero frequency", [] { return AudioSynth::Tone("t", 0.0f, 1.0f); }},
        {"above half the sample rate", [] { return AudioSynth::Tone("t", 22050.0f, 1.0f); }},
        {"zero seconds", [] { return AudioSynth::Tone("t", 440.0f, 0.0f); }},
        {"too long", [] { return AudioSynth::Noise("n", AudioSynth::kMaxSeconds + 1.0f, 1); }},
        {"seconds not a number",
         [] { return AudioSynth::Noise("n", std::numeric_limits<float>::quiet_NaN(), 1); }},
        {"amplitude above 1",
         [] { return AudioSynth::Tone("t", 440.0f, 1.0f, {.amplitude = 2.0f}); }},
        {"sample rate", [] { return AudioSynth::Tone("t", 440.0f, 1.0f, {.sampleRate = 100}); }},
        {"no notes", [] { return AudioSynth::Melody("m", {}); }},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(c.make(), nullptr) << c.what;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
    }
    for (const auto notes : {std::span<const Note>(emptyNote), std::span<const Note>(tooHigh)}) {
        engine::LogCapture log;
        EXPECT_EQ(AudioSynth::Melody("m", notes), nullptr);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

}  // namespace
