/*
 * Registers makers of sounds under names and checks when the library runs them: on the first
 * request, with the clip kept for later ones. Play goes through the engine's AudioListener, so the
 * tests count its one-shots to see whether a sound started.
 */
#include "platform/engine/media/SoundLibrary.h"

#include <gtest/gtest.h>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/engine/media/AudioSynth.h"

namespace {

using engine::SoundLibrary;

TEST(SoundLibraryTest, ASoundIsMadeTheFirstTimeItIsAskedForAndKept) {
    engine::Engine engine;
    SoundLibrary& library = engine.Service<SoundLibrary>();
    int made = 0;
    library.Register("Beep", [&made] {
        ++made;
        return engine::AudioSynth::Tone("Beep", 880.0f, 0.1f, {.sampleRate = 8000});
    });
    EXPECT_TRUE(library.Has("Beep"));
    EXPECT_EQ(made, 0) << "registering makes nothing";
    const auto first = library.Find("Beep");
    ASSERT_NE(first, nullptr);
    // Compares pointers: the second request must return the very same clip, not an equal one.
    EXPECT_EQ(library.Find("Beep"), first);
    library.Play("Beep", 0.5f);
    // Two calls of Find and one of Play have run the maker once in all.
    EXPECT_EQ(made, 1);
    ASSERT_EQ(engine.Service<engine::AudioListener>().OneShotCount(), 1u);
    EXPECT_FLOAT_EQ(engine.Service<engine::AudioListener>().Voices()[0].volume, 0.5f);
}

TEST(SoundLibraryTest, AnUnknownNameIsReportedOnceAndPlaysNothing) {
    engine::LogCapture log;
    engine::Engine engine;
    SoundLibrary& library = engine.Service<SoundLibrary>();
    // Nothing registered: a run without the game's sounds is quietly silent.
    library.Play("Shot.Rifle");
    EXPECT_TRUE(log.Lines().empty());
    library.Register("Beep", [] { return engine::AudioSynth::Tone("Beep", 880.0f, 0.1f); });
    // One registered sound is enough for unknown names to be reported; the second call with the
    // same name adds no line.
    library.Play("Shot.Rifel");
    library.Play("Shot.Rifel");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"No sound named \"Shot.Rifel\""});
    EXPECT_EQ(engine.Service<engine::AudioListener>().OneShotCount(), 0u);
}

}  // namespace
