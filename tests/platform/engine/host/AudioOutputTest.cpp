#include "platform/engine/host/AudioOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/engine/media/AudioSource.h"
#include "platform/engine/media/AudioSynth.h"

namespace {

using engine::host::AudioOutput;

// SDL reads its driver when the audio starts; each test picks one.
struct AudioDriver {
    explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

// The main thread's side as the host runs it: a frame of the engine, then the ring topped up,
// while SDL's audio thread takes samples out through the callback. Under TSan (make
// test-threads) this is the check that the callback shares nothing with the engine.
TEST(AudioOutput, TheDeviceCallbackPlaysWhatTheMainThreadMixesAhead) {
    AudioDriver driver("dummy");
    engine::LogCapture log;
    engine::Engine engine;
    auto& source = engine.CreateObject("Music").AddComponent<engine::AudioSource>(
        [](engine::AudioSource& music) {
            music.SetClip(engine::AudioSynth::Tone("hum", 220.0f, 1.0f));
            music.loop = true;
        });
    source.Play();
    AudioOutput output;
    ASSERT_TRUE(output.Open({.sampleRate = 48000, .channels = 2, .deviceFrames = 256,
                             .aheadFrames = 2400}));
    EXPECT_EQ(log.CountContaining("No sound device"), 0u);
    const auto& listener = engine.Service<engine::AudioListener>();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output.FramesPlayed() < 4800 && std::chrono::steady_clock::now() < until) {
        engine.Step(1.0f / 60.0f);
        output.Pump(listener, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(output.FramesPlayed(), 4800u) << "the device never took a tenth of a second";
    EXPECT_LT(output.FramesMissing(), output.FramesPlayed());
    // Held (an ad on screen): the ring gets silence and the voices stand still.
    const double before = source.PlaybackTime();
    output.Pump(listener, true);
    EXPECT_DOUBLE_EQ(source.PlaybackTime(), before);
    output.Close();
    EXPECT_FALSE(output.IsOpen());
}

TEST(AudioOutput, WithoutASoundDeviceTheGamePlaysSilentAndSaysSoOnce) {
    AudioDriver driver("no-such-driver");
    engine::LogCapture log;
    engine::Engine engine;
    AudioOutput output;
    EXPECT_FALSE(output.Open({}));
    EXPECT_FALSE(output.IsOpen());
    EXPECT_EQ(log.CountContaining("No sound device ("), 1u);
    EXPECT_EQ(log.CountContaining("the game plays silent"), 1u);
    output.Pump(engine.Service<engine::AudioListener>(), false);  // does nothing, safely
    EXPECT_EQ(output.FramesPlayed(), 0u);
}

}  // namespace
