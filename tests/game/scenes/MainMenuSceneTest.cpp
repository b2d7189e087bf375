// The shipped main menu scene, reached from the boot scene as the game reaches it and played
// with taps through the engine's pointer routing, as a finger would: every control by its
// path, the journeys from a fresh install to a level, the locks and dialogs that must stop a
// tap, the unlock of a map for a rewarded ad through the ad stand-in, and the settings across
// a restart. Any warning or error line fails the test.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/QuorvelSDK.h"
#include "game/boot/SceneMap.h"
#include "game/menus/AudioManager.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PrefKeys.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Clock.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/WidgetRouter.h"
#include "platform/shooter/SoundSettings.h"
#include "tests/platform/engine/prefs/TempDirectory.h"

namespace {

namespace PrefKeys = game::PrefKeys;
using engine::SceneObject;
using engine::Vector2;
using game::SceneMap;

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kFinger = 1;

// The paths players press; the screens they sit on are opened by the taps before them.
constexpr std::string_view kMenu = "MenuCanvas/MainMenu/";
constexpr std::string_view kMode1 = "MenuCanvas/Screens/ModeSelection1/";
constexpr std::string_view kMode2 = "MenuCanvas/Screens/ModeSelection2/";
constexpr std::string_view kDailyClose = "DailyRewardCanvas/DailyRewardScreen/Box/CloseButton";

std::string Path(std::string_view screen, std::string_view control) {
    return std::string(screen) + std::string(control);
}

class MainMenuScene : public ::testing::Test {
protected:
    MainMenuScene() { previous_ = engine::Log::SetSink(Collect()); }
    ~MainMenuScene() override { engine::Log::SetSink(std::move(previous_)); }

    engine::Log::Sink Collect() {
        return [this](engine::LogLevel severity, std::string_view line) {
            lines.emplace_back(line);
            if (severity != engine::LogLevel::Info) {
                complaints.emplace_back(line);
            }
        };
    }

    void TearDown() override {
        engine_.reset();
        EXPECT_EQ(complaints, std::vector<std::string>{});
    }

    // Boots the game on `prefsFile` (in memory when empty) and waits for the main menu.
    void Boot(const std::filesystem::path& prefsFile = {}, int width = 1920, int height = 1080) {
        engine::EngineConfig config;
        if (!prefsFile.empty()) {
            config.prefs = engine::PreferenceStore::Open(prefsFile);
        }
        engine_.reset();  // one engine at a time
        engine_ = std::make_unique<engine::Engine>(std::move(config));
        engine().Service<engine::Screen>().SetSize(width, height);
        engine().Service<adsdk::AdBridge>().LockToFrames();
        game::SetUpGame(engine());
        engine().Prefs().SetString(PrefKeys::Npa, "0");
        engine().Scenes().LoadScene(SceneMap::kBoot);
        for (int i = 0; i < 200 && Scene() != SceneMap::kMainMenu; ++i) {
            Frame();
        }
        ASSERT_EQ(Scene(), SceneMap::kMainMenu);
        Frames(0.5);
    }

    engine::Engine& engine() { return *engine_; }
    int Scene() { return engine().Scenes().ActiveScene().BuildIndex(); }
    void Frame() {
        engine().Service<adsdk::AdBridge>().AdvanceFrame(kFrame);
        engine().Step(kFrame);
    }
    void Frames(double seconds) {
        for (int i = static_cast<int>(seconds / static_cast<double>(kFrame) + 0.5); i > 0; --i) {
            Frame();
        }
    }

    SceneObject* Find(std::string_view path) { return engine().Find(path); }
    bool Shown(std::string_view path) { return Find(path) != nullptr; }

    // A finger's tap at the middle of the object at `path`; false when nothing is there to
    // tap (not built, or hidden). The tap itself may land on something on top of it.
    bool TapAt(std::string_view path) {
        SceneObject* object = Find(path);
        if (object == nullptr) {
            return false;
        }
        const Vector2 at = object->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        engine::Input& input = engine().Service<engine::Input>();
        input.FeedPointerDown(kFinger, at);
        Frame();
        input.FeedPointerUp(kFinger, at);
        Frame();
        return true;
    }
    // A tap that must reach the control itself.
    void Tap(std::string_view path) {
        SCOPED_TRACE(std::string(path));
        SceneObject* object = Find(path);
        ASSERT_NE(object, nullptr) << "no such control on screen";
        const Vector2 at = object->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        ASSERT_EQ(engine().Service<engine::WidgetRouter>().TargetAt(at), object)
            << "something covers the control";
        TapAt(path);
    }

    // The phone's back button, pressed and let go.
    void Back() {
        engine::Input& input = engine().Service<engine::Input>();
        input.FeedKeyDown(engine::KeyCode::Escape);
        Frame();
        input.FeedKeyUp(engine::KeyCode::Escape);
        Frame();
    }

    void CloseDailyReward() {
        if (Shown(kDailyClose)) {
            Tap(kDailyClose);
        }
    }
    // From the main menu into a map's level select.
    void OpenMap(int mode, int map) {
        Tap(Path(kMenu, "PlayButton"));
        Tap(fmt::format("MenuCanvas/ModeChoice/Box/Mode{}Button", mode + 1));
        // A locked map's lock takes the tap: the caller looks at what opened.
        TapAt(Path(mode == 0 ? kMode1 : kMode2, fmt::format("Map{}", map)));
        Frames(1.2);
    }

    std::vector<std::string> lines;
    std::vector<std::string> complaints;

private:
    engine::Log::Sink previous_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(MainMenuScene, AFreshInstallArrivesWithTheDailyRewardOverTheMenuAndTheFirstLevelsOpen) {
    Boot();
    EXPECT_TRUE(Shown("DailyRewardCanvas/DailyRewardScreen"));
    EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::Level(0)), 1);
    EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::Level(25)), 1);
    EXPECT_EQ(engine().Prefs().GetString(PrefKeys::Difficulty), "");  // settings not opened yet
    EXPECT_EQ(engine().FindWithTag("Music")->GetComponent<game::AudioManager>()->audioSource->IsPlaying(),
              true);
    // Today's card is the lit one that says CLAIM; the others wait plainly.
    const std::string box = "DailyRewardCanvas/DailyRewardScreen/Box/";
    EXPECT_TRUE(Shown(box + "Day1/ClaimCaption"));
    EXPECT_FALSE(Shown(box + "Day2/ClaimCaption"));
    EXPECT_NE(Find(box + "Day1")->GetComponent<engine::Image>()->GetColor(),
              Find(box + "Day2")->GetComponent<engine::Image>()->GetColor());
    // The day's claim pays and closes the screen; the menu's balance climbs to it.
    Tap(box + "Day1");
    EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::Coins), 100);
    EXPECT_FALSE(Shown("DailyRewardCanvas/DailyRewardScreen"));
    auto shown = [&] {
        return std::stoi(Find(Path(kMenu, "CoinsBar/Coins"))->GetComponent<engine::Text>()->GetText());
    };
    Frames(0.3);
    EXPECT_GT(shown(), 0);
    EXPECT_LT(shown(), 100) << "counting, not jumping";
    Frames(0.6);
    EXPECT_EQ(shown(), 100);
}

TEST_F(MainMenuScene, PickingTheFirstLevelOfEitherModeReachesTheGunShop) {
    struct Case {
        int mode;
        int level;
    };
    for (const Case c : {Case{0, 0}, Case{1, 25}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        Boot();
        CloseDailyReward();
        OpenMap(c.mode, 1);
        EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::Mode, -1), c.mode);
        Tap(fmt::format("MenuCanvas/Screens/LevelPanel{}/Level1", c.level));
        EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::LevelSelected, -1), c.level);
        Frames(0.5);
        EXPECT_EQ(Scene(), SceneMap::kGunShop);
    }
}

TEST_F(MainMenuScene, EveryScreenHasAWayBackToTheMainMenu) {
    Boot();
    CloseDailyReward();
    OpenMap(0, 2);
    ASSERT_FALSE(Shown("MenuCanvas/Screens/LevelPanel5")) << "map 2 is locked";
    Tap(Path(kMode1, "BackButton"));
    OpenMap(0, 1);
    ASSERT_TRUE(Shown("MenuCanvas/Screens/LevelPanel0"));
    Tap("MenuCanvas/Screens/LevelPanel0/BackButton");
    EXPECT_FALSE(Shown("MenuCanvas/Screens/LevelPanel0"));
    EXPECT_TRUE(Shown("MenuCanvas/Screens/ModeSelection1"));
    Tap(Path(kMode1, "BackButton"));
    EXPECT_FALSE(Shown("MenuCanvas/Screens/ModeSelection1"));
    Tap(Path(kMenu, "PlayButton"));  // the menu takes taps again

    struct Dialog {
        std::string opener;
        std::string screen;
        std::string back;
    };
    const std::vector<Dialog> dialogs{
        {"", "MenuCanvas/ModeChoice", "MenuCanvas/ModeChoice/Box/CloseButton"},
        {Path(kMenu, "SettingsButton"), "MenuCanvas/SettingsPanel",
         "MenuCanvas/SettingsPanel/Box/CloseButton"},
        {Path(kMenu, "RateUsButton"), "MenuCanvas/RateUsPanel",
         "MenuCanvas/RateUsPanel/Box/CloseButton"},
        {Path(kMenu, "QuitButton"), "MenuCanvas/QuitPanel", "MenuCanvas/QuitPanel/Box/NoButton"},
        {Path(kMenu, "MoreCoinsButton"), Path(kMenu, "MoreCoinsWindow"),
         Path(kMenu, "MoreCoinsWindow/Box/CloseButton")},
        {Path(kMenu, "CoinsBar/CoinsButton"), Path(kMenu, "MoreCoinsWindow"),
         Path(kMenu, "MoreCoinsWindow/Box/CloseButton")},
    };
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.screen);
        if (!d.opener.empty()) {
            Tap(d.opener);
        }
        EXPECT_TRUE(Shown(d.screen));
        Tap(d.back);
        EXPECT_FALSE(Shown(d.screen));
    }
    Tap(Path(kMenu, "SettingsButton"));
    Tap("MenuCanvas/SettingsPanel/Box/ControlsButton");
    EXPECT_TRUE(Shown("ControlsCanvas/ControlsEditor"));
    Tap("ControlsCanvas/ControlsEditor/BackButton");
    EXPECT_FALSE(Shown("ControlsCanvas/ControlsEditor"));
    EXPECT_FALSE(engine().Service<engine::Application>().IsQuitRequested());
}

TEST_F(MainMenuScene, TheBackKeyClosesTheTopDialogOrGoesBackOnEveryScreen) {
    struct Case {
        std::string what;
        std::vector<std::string> taps;  // from the main menu, the daily reward closed
        std::string gone;               // on top before the key, gone after it
        std::string below;              // what the key leaves on screen
    };
    const std::string panel = "MenuCanvas/Screens/LevelPanel0/";
    const std::vector<Case> cases{
        {"the mode choice", {Path(kMenu, "PlayButton")}, "MenuCanvas/ModeChoice",
         Path(kMenu, "PlayButton")},
        {"the settings", {Path(kMenu, "SettingsButton")}, "MenuCanvas/SettingsPanel",
         Path(kMenu, "PlayButton")},
        {"the fire-button editor over the settings",
         {Path(kMenu, "SettingsButton"), "MenuCanvas/SettingsPanel/Box/ControlsButton"},
         "ControlsCanvas/ControlsEditor", "MenuCanvas/SettingsPanel"},
        {"rate us", {Path(kMenu, "RateUsButton")}, "MenuCanvas/RateUsPanel",
         Path(kMenu, "PlayButton")},
        {"the quit question stays in the game", {Path(kMenu, "QuitButton")},
         "MenuCanvas/QuitPanel", Path(kMenu, "PlayButton")},
        {"the menu's more coins", {Path(kMenu, "MoreCoinsButton")}, Path(kMenu, "MoreCoinsWindow"),
         Path(kMenu, "PlayButton")},
        {"a mode's maps",
         {Path(kMenu, "PlayButton"), "MenuCanvas/ModeChoice/Box/Mode1Button"},
         "MenuCanvas/Screens/ModeSelection1", Path(kMenu, "PlayButton")},
        {"the unlock question over the maps",
         {Path(kMenu, "PlayButton"), "MenuCanvas/ModeChoice/Box/Mode2Button",
          Path(kMode2, "Map3Lock/UnlockButton")},
         "MenuCanvas/AdConfirmationPanel", "MenuCanvas/Screens/ModeSelection2"},
        {"a map's levels",
         {Path(kMenu, "PlayButton"), "MenuCanvas/ModeChoice/Box/Mode1Button", Path(kMode1, "Map1")},
         "MenuCanvas/Screens/LevelPanel0", "MenuCanvas/Screens/ModeSelection1"},
        {"the levels' more coins",
         {Path(kMenu, "PlayButton"), "MenuCanvas/ModeChoice/Box/Mode1Button", Path(kMode1, "Map1"),
          panel + "CoinsBar/CoinsButton"},
         panel + "MoreCoinsWindow", "MenuCanvas/Screens/LevelPanel0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Boot();
        CloseDailyReward();
        for (const std::string& tap : c.taps) {
            Tap(tap);
            Frames(1.2);  // a map opens its levels after its transition
        }
        ASSERT_TRUE(Shown(c.gone));
        Back();
        EXPECT_FALSE(Shown(c.gone));
        EXPECT_TRUE(Shown(c.below));
        EXPECT_FALSE(engine().Service<engine::Application>().IsQuitRequested());
        EXPECT_EQ(Scene(), SceneMap::kMainMenu);
    }

    // The daily reward closes without paying; on the main menu the key asks about leaving,
    // and asked again it stays.
    Boot();
    ASSERT_TRUE(Shown("DailyRewardCanvas/DailyRewardScreen"));
    Back();
    EXPECT_FALSE(Shown("DailyRewardCanvas/DailyRewardScreen"));
    EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::Coins), 0);
    Back();
    EXPECT_TRUE(Shown("MenuCanvas/QuitPanel"));
    Back();
    EXPECT_FALSE(Shown("MenuCanvas/QuitPanel"));
    EXPECT_FALSE(engine().Service<engine::Application>().IsQuitRequested());

    // A level picked: while the shop loads, the key waits.
    CloseDailyReward();
    OpenMap(0, 1);
    Tap("MenuCanvas/Screens/LevelPanel0/Level1");
    Back();
    Frames(0.5);
    EXPECT_EQ(Scene(), SceneMap::kGunShop);
}

TEST_F(MainMenuScene, LocksAndDialogsStopTheTapsMeantForWhatLiesBelow) {
    Boot();
    // With the daily reward up, the menu below takes no tap.
    ASSERT_TRUE(TapAt(Path(kMenu, "SettingsButton")));
    EXPECT_FALSE(Shown("MenuCanvas/SettingsPanel"));
    CloseDailyReward();

    // The mode choice's blocker covers the menu around the dialog.
    Tap(Path(kMenu, "PlayButton"));
    ASSERT_TRUE(TapAt(Path(kMenu, "MoreCoinsButton")));
    EXPECT_FALSE(Shown(Path(kMenu, "MoreCoinsWindow")));
    EXPECT_TRUE(Shown("MenuCanvas/ModeChoice"));
    Tap("MenuCanvas/ModeChoice/Box/Mode1Button");

    // A locked map's card: the lock takes the tap.
    ASSERT_TRUE(TapAt(Path(kMode1, "Map3")));
    Frames(1.2);
    EXPECT_FALSE(Shown("MenuCanvas/Screens/LevelPanel10"));
    EXPECT_TRUE(Shown("MenuCanvas/Screens/ModeSelection1"));

    Tap(Path(kMode1, "Map1"));
    Frames(1.2);
    const std::string before = engine().Prefs().GetString(PrefKeys::Difficulty);
    ASSERT_TRUE(TapAt("MenuCanvas/Screens/LevelPanel0/Level3"));
    Frames(0.5);
    EXPECT_EQ(Scene(), SceneMap::kMainMenu) << "a locked level loads nothing";
    EXPECT_FALSE(engine().Prefs().HasKey(PrefKeys::LevelSelected));
    // The level's more-coins window covers the level buttons.
    Tap("MenuCanvas/Screens/LevelPanel0/CoinsBar/CoinsButton");
    ASSERT_TRUE(TapAt("MenuCanvas/Screens/LevelPanel0/Level1"));
    Frames(0.5);
    EXPECT_EQ(Scene(), SceneMap::kMainMenu);
    EXPECT_EQ(engine().Prefs().GetString(PrefKeys::Difficulty), before);
}

TEST_F(MainMenuScene, AMapOpensThroughTheConfirmationPanelAndARewardedAd) {
    Boot();
    CloseDailyReward();
    Tap(Path(kMenu, "PlayButton"));
    Tap("MenuCanvas/ModeChoice/Box/Mode2Button");
    Tap(Path(kMode2, "Map3Lock/UnlockButton"));
    ASSERT_TRUE(Shown("MenuCanvas/AdConfirmationPanel"));
    EXPECT_EQ(Find("MenuCanvas/AdConfirmationPanel/Box/Question")->GetComponent<engine::Text>()->GetText(),
              "WATCH AD TO UNLOCK THIS MODE");
    Tap("MenuCanvas/AdConfirmationPanel/Box/YesButton");
    EXPECT_FALSE(Shown("MenuCanvas/AdConfirmationPanel"));
    Frames(1.5);  // the ad plays to its end, the reward comes half a second later
    EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::Level(35)), 1);
    EXPECT_FALSE(Shown(Path(kMode2, "Map3Lock")));
    // Every enabled screen that pays coins paid them too: the main menu is enabled below.
    EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::Coins), 500);
    Tap(Path(kMode2, "Map3"));
    Frames(1.2);
    EXPECT_TRUE(Shown("MenuCanvas/Screens/LevelPanel35"));
    Tap("MenuCanvas/Screens/LevelPanel35/Level1");
    Frames(0.5);
    EXPECT_EQ(Scene(), SceneMap::kGunShop);
    EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::LevelSelected), 35);

    // "No thanks" closes the panel and asks for nothing.
    Boot();
    CloseDailyReward();
    Tap(Path(kMenu, "PlayButton"));
    Tap("MenuCanvas/ModeChoice/Box/Mode1Button");
    Tap(Path(kMode1, "Map2Lock/UnlockButton"));
    Tap("MenuCanvas/AdConfirmationPanel/Box/NoButton");
    Frames(1.5);
    EXPECT_FALSE(Shown("MenuCanvas/AdConfirmationPanel"));
    EXPECT_NE(engine().Prefs().GetInt(PrefKeys::Level(5)), 1);
}

TEST_F(MainMenuScene, ALevelOpensForAnAdAndCoinsComeForAnother) {
    Boot();
    CloseDailyReward();
    OpenMap(0, 1);
    const std::string panel = "MenuCanvas/Screens/LevelPanel0/";
    Tap(panel + "Lock2/UnlockLevelButton");
    Tap("MenuCanvas/AdConfirmationPanel/Box/YesButton");
    Frames(1.5);
    EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::Level(1)), 1);
    EXPECT_FALSE(Shown(panel + "Lock2"));
    EXPECT_TRUE(Shown(panel + "Lock3/UnlockLevelButton"));
    Tap(panel + "CoinsBar/CoinsButton");
    Tap(panel + "MoreCoinsWindow/Box/WatchButton");
    Frames(1.5);
    EXPECT_FALSE(Shown(panel + "MoreCoinsWindow"));
    EXPECT_NE(engine().Prefs().GetInt(PrefKeys::Level(2)), 1);
    // The main menu below listens too: one ad, two payments, as the game was designed.
    EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::Coins), 500 + 500 + 500);
    EXPECT_EQ(Find(panel + "CoinsBar/Coins")->GetComponent<engine::Text>()->GetText(), "1500");
    Tap(panel + "Level2");
    Frames(0.5);
    EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::LevelSelected), 1);
}

TEST_F(MainMenuScene, EveryRewardSaysWhoAskedAndStillPaysEveryListeningScreen) {
    Boot();
    CloseDailyReward();
    std::vector<std::string> askedBy;
    game::QuorvelSDK::Instance()->OnRewardAdReward.AddClosure(
        [&askedBy](const game::RewardDelivery& reward) { askedBy.push_back(reward.requestTag); });
    struct Case {
        std::string_view opener;
        std::string_view watch;
        std::string_view tag;
        int coins;  // what the reward pays in all
    };
    // The mode screen's coin offer and the main menu below it both pay; the map's unlock pays
    // the menu's coins too, and opens the map.
    const std::string mode = std::string(kMode1);
    for (const Case& c : {Case{"CoinsBar/CoinsButton", "MoreCoinsWindow/Box/WatchButton", "ES_MoreCoins", 1000},
                          Case{"Map2Lock/UnlockButton", "", "ES_UnlockModeRewarded_5", 500}}) {
        SCOPED_TRACE(std::string(c.tag));
        if (!Shown(mode)) {
            Tap(Path(kMenu, "PlayButton"));
            Tap("MenuCanvas/ModeChoice/Box/Mode1Button");
        }
        const int before = engine().Prefs().GetInt(PrefKeys::Coins);
        askedBy.clear();
        Tap(mode + std::string(c.opener));
        Tap(c.watch.empty() ? std::string("MenuCanvas/AdConfirmationPanel/Box/YesButton")
                            : mode + std::string(c.watch));
        Frames(1.5);
        EXPECT_EQ(askedBy, std::vector<std::string>{std::string(c.tag)});
        EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::Coins) - before, c.coins);
    }
    EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::Level(5)), 1);
}

TEST_F(MainMenuScene, TheSettingsSurviveARestartOnTheSameSave) {
    engine::TempDirectory dir;
    const std::filesystem::path save = dir / "prefs.db";
    Boot(save);
    CloseDailyReward();
    Tap(Path(kMenu, "SettingsButton"));
    const std::string box = "MenuCanvas/SettingsPanel/Box/";
    EXPECT_TRUE(Find(box + "SoundToggle")->GetComponent<engine::Toggle>()->IsOn());
    EXPECT_TRUE(Find(box + "AutoFireToggle")->GetComponent<engine::Toggle>()->IsOn());
    EXPECT_FALSE(Find(box + "EasyButton")->GetComponent<engine::Button>()->Interactable());
    Tap(box + "SoundToggle");
    Tap(box + "AutoFireToggle");
    Tap(box + "PerformanceToggle");
    Tap(box + "HardButton");
    Tap(box + "InvertLookToggle");
    // The look's slider moved, as a drag along it moves it.
    Find(box + "LookSlider")->GetComponent<engine::Slider>()->SetValue(2.0f);
    EXPECT_FLOAT_EQ(engine().Prefs().GetFloat(PrefKeys::LookSensitivity), 2.0f);
    EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::InvertLook), 1);
    EXPECT_FLOAT_EQ(engine().Prefs().GetFloat(PrefKeys::Volume, -1.0f), 0.0f);
    EXPECT_FALSE(engine().Service<shooter::SoundSettings>().Audio());

    Boot(save);
    CloseDailyReward();
    Tap(Path(kMenu, "SettingsButton"));
    EXPECT_FALSE(Find(box + "SoundToggle")->GetComponent<engine::Toggle>()->IsOn());
    EXPECT_FALSE(Find(box + "AutoFireToggle")->GetComponent<engine::Toggle>()->IsOn());
    EXPECT_TRUE(Find(box + "PerformanceToggle")->GetComponent<engine::Toggle>()->IsOn());
    EXPECT_FALSE(Find(box + "HardButton")->GetComponent<engine::Button>()->Interactable());
    EXPECT_TRUE(Find(box + "EasyButton")->GetComponent<engine::Button>()->Interactable());
    EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::AutoFire), 0);
    EXPECT_TRUE(Find(box + "InvertLookToggle")->GetComponent<engine::Toggle>()->IsOn());
    EXPECT_FLOAT_EQ(Find(box + "LookSlider")->GetComponent<engine::Slider>()->Value(), 2.0f);
    // What was chosen shows by more than colour: the stored difficulty lit and marked, the
    // switches saying their state.
    EXPECT_TRUE(Shown(box + "HardButton/ChosenMark"));
    EXPECT_FALSE(Shown(box + "EasyButton/ChosenMark"));
    EXPECT_FALSE(Shown(box + "MediumButton/ChosenMark"));
    EXPECT_NE(Find(box + "HardButton")->GetComponent<engine::Image>()->GetColor(),
              Find(box + "EasyButton")->GetComponent<engine::Image>()->GetColor());
    EXPECT_EQ(Find(box + "SoundToggle/Box/State")->GetComponent<engine::Text>()->GetText(), "OFF");
    EXPECT_EQ(Find(box + "PerformanceToggle/Box/State")->GetComponent<engine::Text>()->GetText(), "ON");
}

TEST_F(MainMenuScene, TheDailyRewardTicksTheDaysClaimedAndLightsTheDayDue) {
    engine::TempDirectory dir;
    const std::filesystem::path save = dir / "prefs.db";
    {
        auto prefs = engine::PreferenceStore::Open(save);
        prefs->SetInt(PrefKeys::LastReward, 2);
        prefs->SetString(PrefKeys::LastRewardTime,
                         engine::SystemClock().LocalNow().PlusSeconds(-25 * 3600).ToIso8601());
    }
    Boot(save);
    const std::string box = "DailyRewardCanvas/DailyRewardScreen/Box/";
    ASSERT_TRUE(Shown("DailyRewardCanvas/DailyRewardScreen"));
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        const std::string card = box + "Day" + std::to_string(day);
        EXPECT_EQ(Shown(card + "/Tick"), day <= 2);
        EXPECT_EQ(Shown(card + "/ClaimCaption"), day == 3);
    }
    Tap(box + "Day3");
    EXPECT_EQ(engine().Prefs().GetInt(PrefKeys::LastReward), 3);
}

TEST_F(MainMenuScene, LoadingTheMenuAgainKeepsOneMusicPlayerAndOneAdManager) {
    Boot();
    game::QuorvelSDK* ads = game::QuorvelSDK::Instance();
    engine().Scenes().LoadScene(SceneMap::kMainMenu);
    Frames(0.2);
    engine().Scenes().LoadScene(SceneMap::kMainMenu);
    Frames(0.2);
    EXPECT_EQ(engine().FindObjectsOfType<game::AudioManager>(true).size(), 1u);
    EXPECT_EQ(engine().FindObjectsOfType<game::QuorvelSDK>(true).size(), 1u);
    EXPECT_EQ(game::QuorvelSDK::Instance(), ads);
}

// Every control of the scene: a unique path, a touch target of at least 130 x 130 at the
// reference size, and wholly on screen, on a phone, a tall phone and a tablet.
TEST_F(MainMenuScene, EveryControlHasAUniquePathAndAFullTouchTargetOnEveryScreenShape) {
    struct Shape {
        int width;
        int height;
    };
    for (const Shape shape : {Shape{1920, 1080}, Shape{2400, 1080}, Shape{2048, 1536}}) {
        SCOPED_TRACE(testing::Message() << shape.width << " x " << shape.height);
        Boot({}, shape.width, shape.height);
        std::set<std::string> paths;
        std::map<std::string, int> siblings;
        int controls = 0;
        engine().Scenes().ActiveScene().ForEachObject([&](SceneObject& object) {
            ++siblings[object.Path()];
            if (object.GetComponent<engine::Selectable>() == nullptr) {
                return;
            }
            ++controls;
            const std::string path = object.Path();
            EXPECT_TRUE(paths.insert(path).second) << path << " is not unique";
            const auto* rect = object.GetComponent<engine::RectTransform>();
            const engine::Rect onScreen = rect->ScreenRect();
            const float scale = rect->GetCanvas()->ScaleFactor();
            EXPECT_GE(onScreen.width / scale, 129.9f) << path;
            EXPECT_GE(onScreen.height / scale, 129.9f) << path;
            // 80 pixels clear of the left and right edges (notches, rounded corners).
            EXPECT_GE(onScreen.Min().x, 79.9f) << path;
            EXPECT_GE(onScreen.Min().y, 0.0f) << path;
            EXPECT_LE(onScreen.Max().x, static_cast<float>(shape.width) - 79.9f) << path;
            EXPECT_LE(onScreen.Max().y, static_cast<float>(shape.height)) << path;
        });
        for (const auto& [path, count] : siblings) {
            EXPECT_EQ(count, 1) << path << " names more than one object";
        }
        EXPECT_GE(controls, 50) << "the walk saw every level button at least";
    }
}

}  // namespace
