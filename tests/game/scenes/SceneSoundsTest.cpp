// The shipped scenes' sounds: the menu's music, a click on every tap, the results screen's
// stings and coin ticks, and silence when the player switched sound off.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/art/SoundBank.h"
#include "game/boot/SceneMap.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/engine/media/AudioSource.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/SoundSettings.h"
#include "tests/game/scenes/ResultsSceneFixture.h"

namespace {

using game::SceneMap;

constexpr std::string_view kDailyClose = "DailyRewardCanvas/DailyRewardScreen/Box/CloseButton";

class SceneSoundsTest : public scenestest::ShippedGameTest {
protected:
    // Steps `count` frames and notes every one-shot that started in them, by clip name.
    void Play(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
            Note();
        }
    }
    void Note() {
        for (const engine::AudioVoice& voice : listener.Voices()) {
            if (voice.oneShot != 0 && seen.insert(voice.oneShot).second) {
                heard.push_back(voice.clip->Name());
            }
        }
    }
    long Count(std::string_view name) const {
        return std::count(heard.begin(), heard.end(), std::string(name));
    }
    // A finger's tap on the middle of the control at `path`, through the pointer routing.
    void Tap(std::string_view path) {
        engine::SceneObject* object = engine.Find(path);
        ASSERT_NE(object, nullptr) << path;
        const engine::Vector2 at =
            object->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        auto& input = engine.Service<engine::Input>();
        input.FeedPointerDown(0, at);
        Play(1);
        input.FeedPointerUp(0, at);
        Play(1);
    }
    // Boot hands over to the main menu; the first launch's daily reward is closed.
    void ReachTheMainMenu() {
        Play(200);
        ASSERT_EQ(Active().BuildIndex(), SceneMap::kMainMenu);
        if (engine.Find(kDailyClose) != nullptr) {
            Tap(kDailyClose);
        }
    }
    void ArriveAtResults(bool won) {
        Prefs().SetInt(game::PrefKeys::LevelSelected, 3);
        Prefs().SetInt(game::PrefKeys::PlayerWin, won ? 1 : 0);
        Prefs().SetInt(game::PrefKeys::PlayerLost, won ? 0 : 1);
        heard.clear();
        Open(SceneMap::kResults);
        Note();
    }

    engine::AudioListener& listener = engine.Service<engine::AudioListener>();
    std::set<std::uint64_t> seen;
    std::vector<std::string> heard;
};

TEST_F(SceneSoundsTest, AWinRisesAndCountsItsCoinsWithTicksALossFalls) {
    ArriveAtResults(true);
    EXPECT_EQ(Count(game::sounds::WinSting), 1);
    Play(60);  // 50 steps, one a frame
    // A tick every third step (not a buzz at the frame rate), and a chime when counted.
    EXPECT_EQ(Count(game::sounds::CoinTick), 17);
    EXPECT_EQ(Count(game::sounds::CoinsCounted), 1);
    EXPECT_EQ(Count(game::sounds::LossSting), 0);

    ArriveAtResults(false);
    Play(60);
    EXPECT_EQ(heard, std::vector<std::string>{std::string(game::sounds::LossSting)});
}

TEST_F(SceneSoundsTest, TheMenuPlaysItsLoopingMusicAndEveryTapClicks) {
    ReachTheMainMenu();
    engine::SceneObject* music = engine.FindWithTag(shooter::contract::tags::Music);
    ASSERT_NE(music, nullptr);
    auto* source = music->GetComponent<engine::AudioSource>();
    EXPECT_EQ(source->Clip(), game::SoundBank::MenuMusic());
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->IsPlaying());

    heard.clear();
    Tap("MenuCanvas/MainMenu/SettingsButton");
    EXPECT_EQ(Count(game::sounds::Click), 1);
    Tap("MenuCanvas/SettingsPanel/Box/AutoFireToggle");
    EXPECT_EQ(Count(game::sounds::Click), 2);
}

TEST_F(SceneSoundsTest, WithSoundSwitchedOffTheMenuIsSilent) {
    ReachTheMainMenu();
    Tap("MenuCanvas/MainMenu/SettingsButton");
    Tap("MenuCanvas/SettingsPanel/Box/SoundToggle");
    ASSERT_FALSE(engine.Service<shooter::SoundSettings>().Audio());
    Play(30);  // the toggle's own click dies away
    heard.clear();
    Tap("MenuCanvas/SettingsPanel/Box/AutoFireToggle");
    EXPECT_TRUE(heard.empty());
    // The music plays on at volume 0: nothing of the mix is heard.
    for (const engine::AudioVoice& voice : listener.Voices()) {
        EXPECT_EQ(voice.volume, 0.0f) << voice.clip->Name();
    }
}

}  // namespace
