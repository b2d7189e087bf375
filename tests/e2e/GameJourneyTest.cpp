// A whole game as a player plays it from a fresh install, through the pointer routing only:
// every press is a finger on the screen where the control is drawn, every shot the thumb on
// the fire button while a finger drags the view onto a creature. Consent, the main menu and
// its daily reward, a mode, a map and a level, the gun shop paid for with a rewarded ad's
// coins, two missions won by shooting with the results and the briefing between them, the
// one-time gun prize, the balance back on the main menu; then the game started again on the
// same save file finds everything the journey earned. The clock is the engine's simulated
// one: nothing here sleeps.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/boot/SceneMap.h"
#include "game/content/GunTable.h"
#include "game/content/LevelTable.h"
#include "game/gameplay/CustomUiManager.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PrefKeys.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/adsdk/AdSettings.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/WidgetRouter.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/WeaponManager.h"
#include "tests/platform/engine/prefs/TempDirectory.h"
#include "tests/support/LevelSession.h"
#include "tests/support/TouchPlayer.h"

namespace {

namespace PrefKeys = game::PrefKeys;
using game::SceneMap;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFinger = 1;
// Longest a mission of the first map may take the scripted player (its clock is 120 s; the
// revive offer would come after it).
constexpr double kMostSecondsOfMission = 150.0;
// How near the player walks to the creature it shoots at.
constexpr float kCloseInMetres = 25.0f;

constexpr std::string_view kDailyClose = "DailyRewardCanvas/DailyRewardScreen/Box/CloseButton";
constexpr std::string_view kMenuCoins = "MenuCanvas/MainMenu/CoinsBar/Coins";
constexpr std::string_view kWin = "Canvas/GameWinDialoug";
constexpr std::string_view kOffer = "Canvas/UnlockWithRewardGuns";
constexpr std::string_view kPrize = "Canvas/RewardScreen";
constexpr std::string_view kBriefing = "Canvas/MissionDialoug";

class GameJourney : public ::testing::Test {
protected:
    GameJourney() {
        previous_ = engine::Log::SetSink([this](engine::LogLevel severity, std::string_view line) {
            if (severity != engine::LogLevel::Info) {
                complaints.emplace_back(line);
            }
        });
    }
    ~GameJourney() override {
        game_.reset();
        engine::Log::SetSink(std::move(previous_));
    }

    // Starts the game on the save file, as a launch of the app does.
    void Launch() {
        game_.reset();  // one engine at a time on the file
        engine::EngineConfig config;
        config.prefs = engine::PreferenceStore::Open(saves / "prefs.db");
        game_ = std::make_unique<engine::Engine>(std::move(config));
        Game().Service<engine::Screen>().SetSize(1920, 1080);
        auto& ads = Game().Service<adsdk::AdBridge>();
        ads.Configure(adsdk::AdSettings::AlwaysReady());
        ads.LockToFrames();
        game::SetUpGame(Game());
        Game().Scenes().LoadScene(SceneMap::kBoot);
        Frame();
    }

    engine::Engine& Game() { return *game_; }
    engine::PreferenceStore& Prefs() { return Game().Prefs(); }
    int Scene() { return Game().Scenes().ActiveScene().BuildIndex(); }
    void Frame() {
        Game().Service<adsdk::AdBridge>().AdvanceFrame(kFrame);
        Game().Step(kFrame);
    }
    void PlayFor(double seconds) {
        for (int i = static_cast<int>(seconds / static_cast<double>(kFrame) + 0.5); i > 0; --i) {
            Frame();
        }
    }
    // Frames until `done` holds; false after `seconds` without it.
    bool Until(const std::function<bool()>& done, double seconds = 10.0) {
        for (int i = static_cast<int>(seconds / static_cast<double>(kFrame)); i > 0 && !done(); --i) {
            Frame();
        }
        return done();
    }

    engine::SceneObject* Find(std::string_view path) { return Game().Find(path); }
    bool Shown(std::string_view path) { return Find(path) != nullptr; }
    std::string TextAt(std::string_view path) {
        engine::SceneObject* object = Find(path);
        return object == nullptr ? "<not shown>" : object->GetComponent<engine::Text>()->GetText();
    }

    // A finger presses the middle of the control at `path` and lets go a frame later. The
    // control must be on screen and be what the finger meets there.
    void Tap(std::string_view path) {
        SCOPED_TRACE(std::string(path));
        engine::SceneObject* object = Find(path);
        ASSERT_NE(object, nullptr) << "not on screen";
        const engine::Vector2 at = object->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        ASSERT_EQ(Game().Service<engine::WidgetRouter>().TargetAt(at), object)
            << "something covers the control";
        auto& input = Game().Service<engine::Input>();
        input.FeedPointerDown(kFinger, at);
        Frame();
        input.FeedPointerUp(kFinger, at);
        Frame();
    }

    // No full-screen ad is up and the next rewarded ad has loaded.
    bool AdsIdle() {
        const auto& sdk = Game().Service<adsdk::AdBridge>().Sdk();
        return sdk.IsRewardReady() && !sdk.FullScreenAdOnScreen();
    }

    // Plays the level being loaded to its win: the thumb holds fire, the look finger turns the
    // view onto whatever creature is in sight. Ends when the framework has left for the
    // results.
    void WinTheMissionByShooting(int level) {
        SCOPED_TRACE(fmt::format("level {}", level));
        ASSERT_TRUE(Until([this] {
            auto* match = Game().FindObjectOfType<shooter::MatchManager>();
            return match != nullptr && match->LocalPlayer();
        })) << "no player in the level";
        ASSERT_EQ(Scene(), *SceneMap::LevelScene(level));
        engine::SceneObject& player = *Game().FindObjectOfType<shooter::MatchManager>()->LocalPlayer();
        auto& controller = *player.GetComponent<shooter::FirstPersonController>();
        auto* mission = Game().FindObjectOfType<game::CustomUiManager>();
        ASSERT_NE(mission, nullptr);
        testsupport::TouchPlayer touch{Game()};
        ASSERT_TRUE(touch.HoldFire(true));
        const int target = game::LevelTable::Of(level).killTarget;
        const int frames = static_cast<int>(kMostSecondsOfMission / static_cast<double>(kFrame));
        for (int frame = 0; frame < frames && mission->TotalKilled < target; ++frame) {
            ASSERT_FALSE(mission->RevivePanel->ActiveSelf())
                << "the player died or the clock ran out: " << mission->TotalKilled << " kills, clock "
                << mission->ClockTimer->GetText() << ", frame " << frame;
            const auto creature = testsupport::LevelSession::VisibleCreature(Game(), player);
            if (creature) {
                touch.LookTowards(controller, *creature);
            }
            // The shotgun reaches 40 m: the player closes in on what it sees.
            touch.Walk(creature && engine::Vector3::Distance(player.GetTransform().Position(),
                                                             *creature) > kCloseInMetres);
            Frame();
        }
        touch.Walk(false);
        touch.HoldFire(false);
        ASSERT_EQ(mission->TotalKilled, target);
        EXPECT_EQ(Prefs().GetInt(PrefKeys::PlayerWin), 1);
        // Three seconds later the game freezes and the framework leaves for the results.
        ASSERT_TRUE(Until([this] { return Scene() == SceneMap::kResults; }, 5.0));
        Frame();
    }

    engine::TempDirectory saves;
    std::vector<std::string> complaints;

private:
    engine::Log::Sink previous_;
    std::unique_ptr<engine::Engine> game_;
};

TEST_F(GameJourney, FromAFreshInstallThroughTwoWonMissionsAndBackEverythingEarnedIsKept) {
    const int gunOneId = game::GunTable::Of(1).id;
    const int gunOnePrice = game::GunTable::Of(1).price;
    ASSERT_EQ(gunOnePrice, 500);

    // A first launch: the consent prompt over the boot scene, which waits for the answer.
    Launch();
    ASSERT_TRUE(Until([this] { return Shown("Boot/GDPR_Popup"); }));
    PlayFor(3.0);
    EXPECT_EQ(Scene(), SceneMap::kBoot);
    Tap("Boot/GDPR_Popup/Box/AcceptButton");
    EXPECT_EQ(Prefs().GetString(PrefKeys::Npa), "0");
    ASSERT_TRUE(Until([this] { return Scene() == SceneMap::kMainMenu; }));
    PlayFor(0.5);

    // The main menu with the day's reward over it, closed without claiming: no coins yet.
    ASSERT_TRUE(Shown(kDailyClose));
    Tap(kDailyClose);
    EXPECT_EQ(TextAt(kMenuCoins), "0");
    Tap("MenuCanvas/MainMenu/PlayButton");
    Tap("MenuCanvas/ModeChoice/Box/Mode1Button");
    Tap("MenuCanvas/Screens/ModeSelection1/Map1");
    // The map's interstitial comes a second later and is watched to its end.
    PlayFor(1.2);
    ASSERT_TRUE(Until([this] { return AdsIdle(); }));
    Tap("MenuCanvas/Screens/LevelPanel0/Level1");
    EXPECT_EQ(Prefs().GetInt(PrefKeys::LevelSelected, -1), 0);
    ASSERT_TRUE(Until([this] { return Scene() == SceneMap::kGunShop; }));

    // The gun shop: gun 0 in hand; 500 coins from a rewarded ad buy gun 1, which is equipped.
    PlayFor(1.5);
    ASSERT_TRUE(Until([this] { return AdsIdle(); })) << "the shop's interstitial";
    EXPECT_EQ(Prefs().GetInt(PrefKeys::SelectedGun, -1), game::GunTable::Of(0).id);
    EXPECT_EQ(TextAt("Canvas/TotalCoins"), "0");
    Tap("Canvas/MoreCoinsButton");
    Tap("Canvas/MoreCoinsWindow/Box/WatchAdButton");
    ASSERT_TRUE(Until([this] { return Prefs().GetInt(PrefKeys::Coins) == 500; }))
        << "the ad's coins";
    EXPECT_FALSE(Shown("Canvas/MoreCoinsWindow")) << "closed by the reward";
    EXPECT_EQ(TextAt("Canvas/TotalCoins"), "500");
    Tap("Canvas/GunShowBox0/GunButton1");
    EXPECT_EQ(TextAt("Canvas/BuyButton/Caption"), std::to_string(gunOnePrice));
    Tap("Canvas/BuyButton");
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Coins), 0);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Gun(1)), 1);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::SelectedGun, -1), gunOneId);
    Tap("Canvas/PlayButton");

    // Level 0, won by shooting, with the gun just bought.
    ASSERT_TRUE(Until([this] { return Scene() == *SceneMap::LevelScene(0); }));
    ASSERT_TRUE(Until([this] { return Game().FindObjectOfType<shooter::WeaponManager>() != nullptr; }));
    EXPECT_EQ(Game().FindObjectOfType<shooter::WeaponManager>()->Current().Data().id, gunOneId);
    WinTheMissionByShooting(0);

    // The results pay 500 and unlock level 1; the gun offer is declined.
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Coins), 500);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Level(1)), 1);
    ASSERT_TRUE(Shown(kOffer));
    Tap(std::string(kOffer) + "/Box/RewardClaimPanel/NoThanksButton");
    ASSERT_TRUE(Shown(kWin));
    PlayFor(1.5);  // the count-up
    EXPECT_EQ(TextAt(std::string(kWin) + "/Box/RewardCoins"), "500");
    Tap(std::string(kWin) + "/Box/NextLevelButton");

    // The next level's briefing, then level 1.
    EXPECT_EQ(Prefs().GetInt(PrefKeys::LevelSelected, -1), 1);
    ASSERT_TRUE(Shown(kBriefing));
    Tap(std::string(kBriefing) + "/Box/PlayButton");
    ASSERT_TRUE(Until([this] { return Scene() == *SceneMap::LevelScene(1); }));
    WinTheMissionByShooting(1);

    // The first win of level 1: 1000 more coins, level 2 open, and the one-time gun prize.
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Coins), 1500);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Level(2)), 1);
    ASSERT_TRUE(Shown(kPrize));
    EXPECT_FALSE(Shown(kOffer));
    Tap(std::string(kPrize) + "/Box/ClaimButton");
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Gun(3)), 1);
    ASSERT_TRUE(Shown(kWin));
    Tap(std::string(kWin) + "/Box/MainMenuButton");
    ASSERT_TRUE(Until([this] { return Scene() == SceneMap::kMainMenu; }));
    PlayFor(0.5);
    if (Shown(kDailyClose)) {
        Tap(kDailyClose);  // still not claimed today
    }
    EXPECT_EQ(TextAt(kMenuCoins), "1500");

    // The app started again on the same save: no consent prompt, and everything is there.
    Launch();
    ASSERT_TRUE(Until([this] { return Scene() == SceneMap::kMainMenu; }));
    EXPECT_FALSE(Shown("Boot/GDPR_Popup"));
    PlayFor(0.5);
    if (Shown(kDailyClose)) {
        Tap(kDailyClose);
    }
    EXPECT_EQ(TextAt(kMenuCoins), "1500");
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Coins), 1500);
    for (int gun = 0; gun < game::GameSizes::kGuns; ++gun) {
        EXPECT_EQ(Prefs().GetInt(PrefKeys::Gun(gun)), gun == 0 || gun == 1 || gun == 3 ? 1 : 0)
            << "gun " << gun;
    }
    EXPECT_EQ(Prefs().GetInt(PrefKeys::SelectedGun, -1), gunOneId);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::GunRewarded), 1);
    // The first map's level select shows the three levels won open and the fourth locked.
    Tap("MenuCanvas/MainMenu/PlayButton");
    Tap("MenuCanvas/ModeChoice/Box/Mode1Button");
    Tap("MenuCanvas/Screens/ModeSelection1/Map1");
    PlayFor(1.2);
    ASSERT_TRUE(Until([this] { return AdsIdle(); }));
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(Prefs().GetInt(PrefKeys::Level(level)), level <= 2 ? 1 : 0) << "level " << level;
        EXPECT_EQ(Shown(fmt::format("MenuCanvas/Screens/LevelPanel0/Lock{}", level + 1)), level > 2)
            << "level " << level;
    }
    // And the gun shop still sells gun 1 as owned: selecting it equips it, no price shown.
    Tap("MenuCanvas/Screens/LevelPanel0/Level3");
    ASSERT_TRUE(Until([this] { return Scene() == SceneMap::kGunShop; }));
    PlayFor(1.5);
    ASSERT_TRUE(Until([this] { return AdsIdle(); }));
    EXPECT_EQ(TextAt("Canvas/TotalCoins"), "1500");
    Tap("Canvas/GunShowBox0/GunButton1");
    EXPECT_FALSE(Shown("Canvas/BuyButton"));
    EXPECT_TRUE(Shown("Canvas/PlayButton"));
    EXPECT_EQ(complaints, std::vector<std::string>{});
}

}  // namespace
