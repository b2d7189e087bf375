/*
 * Checks the sound settings at three points: the value the settings report, the preference store
 * behind them and the audio listener that plays the result. The setters write to the store
 * straight away, while these tests look at the listener only after Apply. Settings and listener
 * come from the fixture's one engine, so what a test sets through the one can be read back through
 * the others.
 */
#include "platform/shooter/SoundSettings.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "platform/engine/media/AudioListener.h"

namespace shootertest {
namespace {

using shooter::SoundSettings;

class SoundSettingsTest : public MatchTest {
protected:
    SoundSettings& settings = engine.Service<SoundSettings>();
    engine::AudioListener& listener = engine.Service<engine::AudioListener>();
};

TEST_F(SoundSettingsTest, ANewInstallationPlaysAtFullVolume) {
    EXPECT_FLOAT_EQ(settings.Volume(), 1.0f);
    EXPECT_TRUE(settings.Audio());
    // Reading the defaults must not store them; the key stays absent while no setter has run.
    EXPECT_FALSE(engine.Prefs().HasKey(SoundSettings::kVolumeKey));
}

TEST_F(SoundSettingsTest, EachChangeIsSavedAtOnceUnderTheFrameworksOwnKeys) {
    settings.SetVolume(0.4f);
    EXPECT_FLOAT_EQ(engine.Prefs().GetFloat(SoundSettings::kVolumeKey), 0.4f);
    settings.SetAudio(false);
    // The fallback is 1, so a key that was never written would read as on; only a stored 0 passes.
    EXPECT_EQ(engine.Prefs().GetInt(SoundSettings::kAudioKey, 1), 0);

    // The game's own "Volume" is the music's; the framework must never write it. (That the
    // framework's keys share no name with any of the game's is checked beside the game's keys.)
    EXPECT_FALSE(engine.Prefs().HasKey("Volume"));
}

TEST_F(SoundSettingsTest, VolumeStaysASliderValue) {
    const struct {
        float set;
        float stored;
    } cases[] = {{0.0f, 0.0f}, {0.75f, 0.75f}, {1.5f, 1.0f}, {-0.2f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        settings.SetVolume(c.set);
        EXPECT_FLOAT_EQ(settings.Volume(), c.stored);
    }
    // The last row clamped -0.2 to 0, so 0 is the value the NaN has to leave in place.
    settings.SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(settings.Volume(), 0.0f) << "a NaN must not replace the last good value";
}

TEST_F(SoundSettingsTest, ApplyingSetsTheListenersVolumeAndPause) {
    const struct {
        float volume;
        bool audio;
    } cases[] = {{0.3f, true}, {0.8f, false}, {1.0f, true}};
    // One settings object serves the three rows: the second pauses the listener at volume 0.8, and
    // the third must lift that pause again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        settings.SetVolume(c.volume);
        settings.SetAudio(c.audio);
        settings.Apply();
        EXPECT_FLOAT_EQ(listener.Volume(), c.volume);
        EXPECT_EQ(listener.Paused(), !c.audio);
    }
}

}  // namespace
}  // namespace shootertest
