/*
 * Runs the menu music player and the settings panels in an engine whose clock moves only when a
 * test steps it. The fixture registers fifteen small scenes, of which scene 1 alone builds a music
 * player; tests load scenes, step frames and then read the audio source, the preferences and the
 * sound settings service. The settings tests put controls on a canvas that outlives the load,
 * change a control silently and call its handler themselves. Stored values must be in place before
 * the player or panel that reads them is created.
 */
#include "game/menus/AudioManager.h"

#include <gtest/gtest.h>

#include "game/menus/DifficultySettings.h"
#include "game/menus/SettingScript.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/media/AudioSource.h"
#include "platform/engine/media/AudioSynth.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneRegistry.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/shooter/BotAI.h"
#include "platform/shooter/BotProfile.h"
#include "platform/shooter/SoundSettings.h"
#include "tests/game/menus/MenusFixture.h"

namespace {

namespace PrefKeys = game::PrefKeys;

// The source gets its clip and loop flag before AudioManager is added, so the manager finds a
// complete source on its own object.
void AddMusicPlayer(engine::Scene& scene) {
    engine::SceneObject& music = scene.CreateObject("Music");
    music.SetTag("Music");
    music.AddComponent<engine::AudioSource>([](engine::AudioSource& source) {
        source.loop = true;
        source.SetClip(engine::AudioSynth::Tone("Music", 440.0f, 4.0f));
    });
    music.AddComponent<game::AudioManager>();
}

class AudioManagerTest : public menustest::MenusTest {
protected:
    void SetUp() override {
        // The canvas is made with the fixture, before any load, and is held by plain pointer. The
        // settings tests build panels under it after Load(1), so it must survive the scene change.
        canvas->KeepAcrossLoads();
        // Scene 1 holds the music player, as the main menu does; the others hold nothing.
        for (int index = 0; index < 15; ++index) {
            // The builder runs at each load of its scene, long after this loop has ended, so it
            // captures the index by value. Loading scene 1 twice therefore builds a second player,
            // which the duplicate test relies on.
            engine.Scenes().Registry().Register(index, "Scene" + std::to_string(index),
                                                [index](engine::SceneBuildContext& build) {
                                                    build.GetScene().CreateObject("Root");
                                                    if (index == 1) {
                                                        AddMusicPlayer(build.GetScene());
                                                    }
                                                });
        }
    }
    // Three frames (0.06 s) follow the request, so that the new scene is in place and the manager
    // has had updates in it before a test looks.
    void Load(int index) {
        engine.Scenes().LoadScene(index);
        Frames(3);
    }
    // Looks the player up afresh on each call instead of keeping a pointer across loads. The count
    // check makes each test that reads the source also a test for duplicate players.
    engine::AudioSource& Source() {
        auto players = engine.FindObjectsOfType<game::AudioManager>(true);
        EXPECT_EQ(players.size(), 1u);
        return *players.front()->GetComponent<engine::AudioSource>();
    }
};

TEST_F(AudioManagerTest, TheFirstRunWritesTheSoundDefaultsAndPlaysAtFullVolume) {
    Load(1);
    // The fallback of -1 is returned for a missing key, so reading 1 shows that the default was
    // really written.
    EXPECT_FLOAT_EQ(prefs().GetFloat(PrefKeys::Volume, -1.0f), 1.0f);
    EXPECT_EQ(prefs().GetInt(PrefKeys::AutoFire), 1);
    EXPECT_TRUE(Source().IsPlaying());
    EXPECT_FLOAT_EQ(Source().Volume(), 1.0f);
}

TEST_F(AudioManagerTest, ALaterRunUsesTheStoredVolume) {
    // Both values differ from the first run's defaults of 1, so a manager that wrote its defaults
    // over them would be noticed.
    prefs().SetFloat(PrefKeys::Volume, 0.25f);
    prefs().SetInt(PrefKeys::AutoFire, 0);
    Load(1);
    EXPECT_FLOAT_EQ(Source().Volume(), 0.25f);
    EXPECT_EQ(prefs().GetInt(PrefKeys::AutoFire), 0);
}

TEST_F(AudioManagerTest, MusicPlaysInTheMenusAndPausesInTheShopAndLevels) {
    Load(1);
    // The order switches between silent and playing scenes: 2 pauses, 0 resumes, 4 pauses, 3
    // resumes, 5 pauses, 1 resumes, and 6, 9 and 14 are silent in a row.
    for (int index : {2, 0, 4, 3, 5, 1, 6, 9, 14}) {
        SCOPED_TRACE(testing::Message() << "scene " << index);
        Load(index);
        const bool plays = index <= 1 || index == 3;
        EXPECT_EQ(game::AudioManager::PlaysIn(index), plays);
        EXPECT_EQ(Source().IsPlaying(), plays);
    }
}

TEST_F(AudioManagerTest, LoadingTheMenuAgainKeepsOnePlayerAndTheMusicGoesOn) {
    Load(1);
    // Sixty frames make 1.2 s of music. A restart during the next load would leave only about 0.06
    // s on the source, well below the time noted here.
    Frames(60);
    const double playedFor = Source().PlaybackTime();
    ASSERT_GT(playedFor, 0.5);
    Load(1);
    EXPECT_GE(Source().PlaybackTime(), playedFor) << "the music did not restart";
    Load(1);
    EXPECT_EQ(engine.FindObjectsOfType<game::AudioManager>(true).size(), 1u);
}

// StopMusic is a control's to call: it stops the music, which starts again from the top in the
// next frame of a scene where music plays; in a silent scene it stays stopped.
TEST_F(AudioManagerTest, StoppedMusicStartsAgainFromTheTopWhereMusicPlays) {
    Load(1);
    Frames(60);
    ASSERT_GT(Source().PlaybackTime(), 0.5);
    engine.FindObjectsOfType<game::AudioManager>(true).front()->StopMusic();
    EXPECT_FALSE(Source().IsPlaying());
    Frames(1);
    EXPECT_TRUE(Source().IsPlaying());
    // One frame after a restart is about 0.02 s; resuming would give more than 1.2 s.
    EXPECT_LT(Source().PlaybackTime(), 0.1) << "from the top, not where it stopped";

    Load(5);
    engine.FindObjectsOfType<game::AudioManager>(true).front()->StopMusic();
    // Several frames, because the manager restarts stopped music from its frame update; in scene 5
    // none of them may do so.
    Frames(3);
    EXPECT_FALSE(Source().IsPlaying());
}

class SettingsTest : public AudioManagerTest {
protected:
    // Call this after Load(1), so that the script can find a music player. The controls are
    // created first because the setup callback hands them to the script.
    game::SettingScript& Settings() {
        engine::SceneObject& panel = Panel("SettingsPanel");
        sound = &panel.CreateChild("SoundToggle").AddComponent<engine::Toggle>();
        autoFire = &panel.CreateChild("AutoFireToggle").AddComponent<engine::Toggle>();
        volume = &panel.CreateChild("VolumeSlider").AddComponent<engine::Slider>();
        performance = &panel.CreateChild("PerformanceToggle").AddComponent<engine::Toggle>();
        return panel.AddComponent<game::SettingScript>([&](game::SettingScript& s) {
            s.SoundOption = *sound;
            s.AutoFireOption = *autoFire;
            s.slider = *volume;
            s.PerformanceOption = *performance;
        });
    }
    shooter::SoundSettings& Framework() { return engine.Service<shooter::SoundSettings>(); }

    // Null until Settings() has run; the objects belong to the engine, not to the fixture.
    engine::Toggle* sound = nullptr;
    engine::Toggle* autoFire = nullptr;
    engine::Slider* volume = nullptr;
    engine::Toggle* performance = nullptr;
};

TEST_F(SettingsTest, ThePanelShowsTheStoredSettingsWithoutChangingThem) {
    Framework().SetVolume(0.4f);
    Framework().SetAudio(false);
    Load(1);
    // Written after the load, replacing the defaults the first run has just stored. The stored
    // volume of 0 differs from the framework's 0.4 on purpose: the slider must show 0.4 and the 0
    // must still be there afterwards.
    prefs().SetInt(PrefKeys::AutoFire, 0);
    prefs().SetFloat(PrefKeys::Volume, 0.0f);
    game::SettingScript& settings = Settings();
    Frames(1);
    EXPECT_FLOAT_EQ(volume->Value(), 0.4f);
    EXPECT_FALSE(sound->IsOn());
    EXPECT_FALSE(autoFire->IsOn());
    EXPECT_FALSE(performance->IsOn());
    // Settings() never assigns this field, so the script has found the player itself.
    EXPECT_TRUE(settings.audioManager);
    EXPECT_FLOAT_EQ(prefs().GetFloat(PrefKeys::Volume), 0.0f);
}

TEST_F(SettingsTest, SoundOffSilencesAndStoresZeroAndSoundOnRestartsAtTheSlidersVolume) {
    Load(1);
    game::SettingScript& settings = Settings();
    Frames(1);
    // Silent setters keep the controls from calling any listener, so the effects checked below
    // come from the one handler called by hand.
    volume->SetValueWithoutNotify(0.6f);
    sound->SetIsOnWithoutNotify(false);
    settings.MusicEnableDisable();
    EXPECT_FALSE(Framework().Audio());
    EXPECT_FLOAT_EQ(prefs().GetFloat(PrefKeys::Volume, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(Source().Volume(), 0.0f);

    // The slider is heard again although the switch is off.
    volume->SetValueWithoutNotify(0.3f);
    settings.SetVolume();
    EXPECT_FLOAT_EQ(Source().Volume(), 0.3f);
    EXPECT_FLOAT_EQ(Framework().Volume(), 0.3f);

    // Moves playback 0.6 s on, so that the exact zero below can only come from a restart. No frame
    // is stepped between the handler and that check.
    Frames(30);
    sound->SetIsOnWithoutNotify(true);
    settings.MusicEnableDisable();
    EXPECT_TRUE(Framework().Audio());
    // The slider's present 0.3 is stored, neither the 0 written at switching off nor the earlier
    // 0.6.
    EXPECT_FLOAT_EQ(prefs().GetFloat(PrefKeys::Volume), 0.3f);
    EXPECT_EQ(Source().PlaybackTime(), 0.0) << "from the beginning";
    EXPECT_TRUE(Source().IsPlaying());
}

TEST_F(SettingsTest, AutomaticFireAndThePerformanceOverlayAreStoredAsFlags) {
    Load(1);
    game::SettingScript& settings = Settings();
    Frames(1);
    autoFire->SetIsOnWithoutNotify(false);
    settings.SetAutoFire();
    // With -1 as the fallback, a 0 must have been stored and cannot be a missing key.
    EXPECT_EQ(prefs().GetInt(PrefKeys::AutoFire, -1), 0);
    performance->SetIsOnWithoutNotify(true);
    settings.SetShowPerformance();
    EXPECT_EQ(prefs().GetInt(PrefKeys::ShowPerformance), 1);
}

TEST_F(SettingsTest, TheChosenDifficultyIsMarkedAndReachesTheNextBot) {
    engine::SceneObject& panel = Panel("Difficulty");
    std::vector<engine::Ref<engine::Button>> buttons;
    for (const char* name : {"Easy", "Medium", "Hard"}) {
        buttons.emplace_back(panel.CreateChild(name).AddComponent<engine::Button>());
    }
    auto& difficulty = panel.AddComponent<game::DifficultySettings>(
        [&](game::DifficultySettings& d) { d.buttons = buttons; });
    Frames(1);
    // Nothing has been chosen yet: the panel stores "Easy" by itself within its first frame.
    EXPECT_EQ(prefs().GetString(PrefKeys::Difficulty), "Easy");
    difficulty.SetDifficulty("Medium");
    // The chosen button is marked by being made unpressable, while the other two stay pressable.
    EXPECT_TRUE(buttons[0]->Interactable());
    EXPECT_FALSE(buttons[1]->Interactable());
    EXPECT_TRUE(buttons[2]->Interactable());
    // Created after the choice, since the difficulty is expected to reach bots made from then on.
    auto& bot = engine.CreateObject("Bot").AddComponent<shooter::BotAI>();
    EXPECT_EQ(bot.Profile().behaviour, shooter::BotProfile::Behaviour::Passive);
    EXPECT_EQ(bot.Profile().accuracy, shooter::BotProfile::Accuracy::Casual);
    // A word the game does not know marks nothing.
    difficulty.SetDifficulty("Nightmare");
    // This includes Medium's button, whose earlier mark has to be cleared.
    for (const auto& button : buttons) {
        EXPECT_TRUE(button->Interactable());
    }
}

}  // namespace
