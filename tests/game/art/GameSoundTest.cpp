#include "game/art/GameSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/art/SoundBank.h"
#include "platform/engine/host/AudioMixer.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/engine/media/SoundLibrary.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/SoundSettings.h"
#include "tests/platform/engine/ui/UiScene.h"

namespace {

using engine::AudioVoice;
using engine::Vector2;

constexpr Vector2 kCentre{960, 540};

class GameSoundTest : public uitest::UiScene {
protected:
    void SetUp() override { game::GameSound::Install(engine); }

    template <typename Control>
    Control& AddControl(const char* name) {
        engine::SceneObject& canvas = AddCanvas("Canvas");
        engine::SceneObject& object = AddElement(canvas, name, {}, {300, 130});
        object.AddComponent<engine::Image>();
        return object.AddComponent<Control>();
    }

    // The clips of the one-shots playing now, by name.
    std::vector<std::string> OneShots() const {
        std::vector<std::string> names;
        for (const AudioVoice& voice : listener.Voices()) {
            if (voice.oneShot != 0) {
                names.push_back(voice.clip->Name());
            }
        }
        return names;
    }

    engine::AudioListener& listener = engine.Service<engine::AudioListener>();
    shooter::SoundSettings& settings = engine.Service<shooter::SoundSettings>();
};

TEST_F(GameSoundTest, EveryKindOfControlClicksWhenTappedAndOnlyWhenItTakesTheTap) {
    engine::Button& play = AddControl<engine::Button>("Play");
    Tap(kCentre);
    EXPECT_EQ(OneShots(), std::vector<std::string>{std::string(game::sounds::Click)});

    // A script's click stands for a tap.
    play.Click();
    EXPECT_EQ(OneShots().size(), 2u);

    // A control that cannot be used stays silent, as it does nothing.
    play.SetInteractable(false);
    Tap(kCentre);
    play.Click();
    EXPECT_EQ(OneShots().size(), 2u);
    // The clicks run out with their clip.
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    EXPECT_TRUE(OneShots().empty());
}

TEST_F(GameSoundTest, TogglesAndSlidersClickToo) {
    engine::Toggle& toggle = AddControl<engine::Toggle>("Sound");
    const bool wasOn = toggle.IsOn();
    Tap(kCentre);
    EXPECT_NE(toggle.IsOn(), wasOn);
    EXPECT_EQ(OneShots().size(), 1u);

    AddControl<engine::Slider>("Volume");
    Tap(kCentre);
    EXPECT_EQ(OneShots().size(), 2u);
}

TEST_F(GameSoundTest, EffectsFollowTheSoundSettingsInTheMenus) {
    AddControl<engine::Button>("Play");
    settings.SetVolume(0.5f);
    Tap(kCentre);
    ASSERT_EQ(listener.Voices().size(), 1u);
    EXPECT_FLOAT_EQ(listener.Voices()[0].volume, 0.5f * 0.8f);

    // Sound off: nothing plays, so the mixed output is silence.
    settings.SetAudio(false);
    for (int i = 0; i < 10; ++i) {
        Frame();
    }
    Tap(kCentre);
    game::GameSound::Play(engine, game::sounds::WinSting);
    EXPECT_TRUE(OneShots().empty());
    engine::host::AudioMixer mixer(48000, 2);
    std::vector<float> out(2 * 4800, 1.0f);
    const std::vector<AudioVoice> voices = listener.Voices();
    mixer.Mix(voices, out);
    for (const float sample : out) {
        ASSERT_EQ(sample, 0.0f);
    }
}

TEST_F(GameSoundTest, InALevelTheFrameworksSettingsGovernTheWholeOutput) {
    // The level's match applies the settings to the listener; effects then play at their own
    // level, so the volume is not taken twice.
    settings.SetVolume(0.5f);
    engine.CreateObject("Match").AddComponent<shooter::MatchManager>();
    Frame();
    EXPECT_FLOAT_EQ(listener.Volume(), 0.5f);
    EXPECT_FLOAT_EQ(game::GameSound::EffectVolume(engine), 1.0f);
    game::GameSound::Play(engine, game::sounds::LossSting);
    ASSERT_EQ(OneShots().size(), 1u);
    EXPECT_FLOAT_EQ(listener.Voices().back().volume, 0.5f);
}

TEST_F(GameSoundTest, OutOfTheLevelTheSettingsGovernTheEffectsAgain) {
    // The match the sounds knew is switched off, then gone: no longer a level's.
    settings.SetVolume(0.5f);
    engine::SceneObject& match = engine.CreateObject("Match");
    match.AddComponent<shooter::MatchManager>();
    Frame();
    ASSERT_FLOAT_EQ(game::GameSound::EffectVolume(engine), 1.0f);
    match.SetActive(false);
    EXPECT_FLOAT_EQ(game::GameSound::EffectVolume(engine), 0.5f) << "switched off";
    match.SetActive(true);
    EXPECT_FLOAT_EQ(game::GameSound::EffectVolume(engine), 1.0f) << "on again";
    engine.Destroy(match);
    Frame();
    EXPECT_FLOAT_EQ(game::GameSound::EffectVolume(engine), 0.5f) << "destroyed";
}

TEST_F(GameSoundTest, NothingPlaysBeforeTheGameSetsUpItsSounds) {
    engine::Engine bare;
    game::GameSound::Play(bare, game::sounds::Click);
    EXPECT_EQ(bare.FindService<engine::AudioListener>(), nullptr);
    // Installed, the library knows the game's and the framework's sounds.
    auto& library = engine.Service<engine::SoundLibrary>();
    for (const std::string_view name : game::SoundBank::Names()) {
        EXPECT_TRUE(library.Has(name)) << name;
    }
}

}  // namespace
