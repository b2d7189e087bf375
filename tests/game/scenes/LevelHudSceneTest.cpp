// The combat HUD of the shipped level scenes: what the player reads of his health, his gun,
// his hits and the targets, through a fight, a death and a revive; the revive offer's pause;
// and a clear view from every level's start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "game/gameplay/CustomUiManager.h"
#include "game/gameplay/EnemyResponse.h"
#include "game/gameplay/LevelHud.h"
#include "game/content/GameSizes.h"
#include "game/content/LevelTable.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/render/ScreenAudit.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/WidgetRouter.h"
#include "platform/shooter/CombatHud.h"
#include "platform/shooter/Combatants.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/shooter/ShotRay.h"
#include "platform/shooter/WeaponManager.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace {

using engine::SceneObject;

constexpr const char* kHud = "Canvas/Hud";
// A level of the second map: creatures that walk and attack, a bot on each side.
constexpr int kLevel = 7;

class LevelHudTest : public scenestest::ShippedLevelTest {
protected:
    std::string Hud(std::string_view part) { return fmt::format("{}/{}", kHud, part); }
    std::string HealthText() { return TextOf(Hud("HealthBar/HealthText")); }
    float HealthFill() { return At(Hud("HealthBar/Fill")).GetComponent<engine::Image>()->FillAmount(); }
    std::string AmmoText() { return TextOf(Hud("Ammo/AmmoText")); }
    bool ReloadShown() { return Shown(Hud("Ammo/ReloadBar")); }

    shooter::MatchManager& Match() { return *engine.FindObjectOfType<shooter::MatchManager>(); }
    SceneObject* Player() { return Match().LocalPlayer().Get(); }
    shooter::PlayerHealth& Health() { return *Player()->GetComponent<shooter::PlayerHealth>(); }
    shooter::WeaponManager& Weapons() { return *Player()->GetComponent<shooter::WeaponManager>(); }
    game::CustomUiManager& Mission() { return *engine.FindObjectOfType<game::CustomUiManager>(); }

    game::EnemyResponse* Attacker() {
        for (game::EnemyResponse* creature : engine.FindObjectsOfType<game::EnemyResponse>()) {
            if (creature->WillAttack && !creature->IsDead()) {
                return creature;
            }
        }
        return nullptr;
    }
    int LivingTargets() {
        int count = 0;
        for (game::EnemyResponse* creature : engine.FindObjectsOfType<game::EnemyResponse>()) {
            count += creature->IsDead() ? 0 : 1;
        }
        for (const auto& fighter : engine.Service<shooter::Combatants>().Living()) {
            count += fighter.isPlayer ? 0 : 1;
        }
        return count;
    }
    int BlipsShown() {
        int count = 0;
        for (std::size_t i = 0; Active().Find(Hud(fmt::format("Radar/Blip {}", i))) != nullptr; ++i) {
            count += Shown(Hud(fmt::format("Radar/Blip {}", i))) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(LevelHudTest, HealthAmmunitionAndReloadFollowThePlayerThroughAFightADeathAndARevive) {
    Prefs().SetInt(game::PrefKeys::Gun(3), 1);
    OpenLevel(kLevel);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(HealthText(), "100");
    EXPECT_EQ(HealthFill(), 1.0f);

    // A hunter's blow: the bar goes down, the edges flash and the marker shows.
    game::EnemyResponse* rex = Attacker();
    ASSERT_NE(rex, nullptr);
    rex->Attack();
    PlayFor(static_cast<double>(game::EnemyResponse::kAttackWindUp) + 0.05);
    const int afterBlow = 100 - rex->Damage;
    EXPECT_EQ(HealthText(), std::to_string(afterBlow));
    EXPECT_NEAR(HealthFill(), static_cast<float>(afterBlow) / 100.0f, 1e-4f);
    EXPECT_TRUE(Shown(Hud("DamageDirection")));
    EXPECT_TRUE(Shown(Hud("EdgeTop")));
    PlayFor(1.1);
    EXPECT_FALSE(Shown(Hud("DamageDirection"))) << "the marker fades in a second";

    // The magazine counts down with each shot; a reload shows its bar until it is full again.
    shooter::WeaponManager& weapons = Weapons();
    const int size = weapons.Current().Data().magazineSize;
    EXPECT_EQ(AmmoText(), std::to_string(size));
    ASSERT_TRUE(weapons.Fire().has_value());
    Frame();
    EXPECT_EQ(AmmoText(), std::to_string(size - 1));
    EXPECT_FALSE(ReloadShown());
    ASSERT_TRUE(weapons.Reload());
    Frame();
    EXPECT_TRUE(ReloadShown());
    PlayFor(static_cast<double>(weapons.Current().Data().reloadSeconds) + 0.1);
    EXPECT_FALSE(ReloadShown());
    EXPECT_EQ(AmmoText(), std::to_string(size));
    // The last round: the reload starts by itself and the count says so.
    for (int shot = 0; shot < size; ++shot) {
        PlayFor(1.0 / static_cast<double>(weapons.Current().Data().fireRate) + 0.02);
        ASSERT_TRUE(weapons.Fire().has_value()) << "shot " << shot;
    }
    Frame();
    EXPECT_EQ(AmmoText(), game::LevelHud::kReload);
    EXPECT_TRUE(ReloadShown());
    // The word fits the count's plate on one line, on a wide and a tall phone screen.
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{2400, 1080}}) {
        engine.Service<engine::Screen>().SetSize(width, height);
        for (const std::string& finding : engine::render::ScreenAudit::Interface(engine)) {
            EXPECT_EQ(finding.find("AmmoText"), std::string::npos) << width << "x" << height << ": " << finding;
        }
    }

    // The gun button of the other gun: its own magazine, full.
    Tap(fmt::format("Canvas/GunsPanel/GunButton{}", 3));
    PlayFor(0.5);
    EXPECT_EQ(weapons.Current().Data().id, 3);
    EXPECT_EQ(AmmoText(), std::to_string(weapons.Current().Data().magazineSize));
    EXPECT_FALSE(ReloadShown()) << "the gun put away dropped its reload";

    // Death: the bar is empty, and the revive offer comes.
    Health().ApplyDamage(1000.0f, engine::Vector3::Forward(), nullptr);
    Frame();
    EXPECT_EQ(HealthText(), "0");
    EXPECT_EQ(HealthFill(), 0.0f);
    PlayFor(3.5);
    ASSERT_TRUE(Shown("Canvas/RevivePanel"));

    // The revive: the player is back at once, standing, with his health full.
    AwaitAdReady();
    Tap("Canvas/RevivePanel/Revive");
    ASSERT_TRUE(AwaitReward());
    Frames(3);
    ASSERT_NE(Player(), nullptr) << "no corpse while the clock runs";
    EXPECT_FALSE(Health().IsDead());
    EXPECT_EQ(HealthText(), "100");
    EXPECT_EQ(HealthFill(), 1.0f);
    EXPECT_NEAR(Player()->GetTransform().Up().y, 1.0f, 1e-4f) << "standing";
    EXPECT_EQ(AmmoText(), std::to_string(Weapons().Current().Data().magazineSize));
    EXPECT_FALSE(Shown("Canvas/RevivePanel"));
}

TEST_F(LevelHudTest, TheReviveOfferHoldsTheClockAndTheCreaturesUntilTheRevive) {
    OpenLevel(kLevel);
    PlayFor(10.0);  // the countdown running
    Health().ApplyDamage(1000.0f, engine::Vector3::Forward(), nullptr);
    PlayFor(3.5);
    ASSERT_TRUE(Shown("Canvas/RevivePanel"));
    EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
    const std::string clock = Mission().ClockTimer->GetText();
    game::EnemyResponse* creature = engine.FindObjectsOfType<game::EnemyResponse>().front();
    const engine::Vector3 standing = creature->GetTransform().Position();
    PlayFor(5.0);
    EXPECT_EQ(Mission().ClockTimer->GetText(), clock) << "the offer costs no time";
    EXPECT_EQ(creature->GetTransform().Position(), standing) << "nothing walks up meanwhile";

    AwaitAdReady();
    Tap("Canvas/RevivePanel/Revive");
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f) << "the ad and its reward run in game time";
    ASSERT_TRUE(AwaitReward());
    Frames(2);
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f) << "the time is given back";
    PlayFor(1.05);
    EXPECT_NE(Mission().ClockTimer->GetText(), clock) << "the clock runs on from where it stood";
    EXPECT_NE(creature->GetTransform().Position(), standing);
}

TEST_F(LevelHudTest, TheRadarShowsExactlyTheLivingTargetsAndDropsTheDead) {
    OpenLevel(kLevel);
    PlayFor(1.0);
    const int living = LivingTargets();
    ASSERT_GT(living, 1);
    EXPECT_EQ(BlipsShown(), living);

    game::EnemyResponse* creature = engine.FindObjectsOfType<game::EnemyResponse>().front();
    creature->GetDamage(10000);
    Frames(shooter::CombatHud::kTargetFrames);
    EXPECT_EQ(BlipsShown(), living - 1) << "the body lies there, but the radar drops it";
    EXPECT_FALSE(creature->HealthCanvas && creature->HealthCanvas->ActiveInHierarchy())
        << "no empty bar floats over the dead";
}

TEST_F(LevelHudTest, TheStartShowsTheWholeTimeAndTheBannerUntilTheCountdownRuns) {
    OpenLevel(kLevel);
    const int seconds = game::LevelTable::Of(kLevel).countdownSeconds;
    EXPECT_EQ(TextOf("Canvas/ClockTimer"), fmt::format("{:02} : {:02}", seconds / 60, seconds % 60));
    EXPECT_EQ(TextOf(Hud("Banner")), game::LevelHud::kGetReady);
    // The pause screen's title stands where the banner does: it waits for the game to go on.
    Tap("Canvas/PauseButton");
    EXPECT_FALSE(Shown(Hud("Banner")));
    Tap("Canvas/PauseScreen/Resume");
    EXPECT_TRUE(Shown(Hud("Banner")));
    PlayFor(5.2);
    EXPECT_EQ(TextOf(Hud("Banner")), game::LevelHud::kHunt);
    // The first tick, six seconds after the start, shows S - 1.
    PlayFor(0.7);
    EXPECT_EQ(TextOf("Canvas/ClockTimer"),
              fmt::format("{:02} : {:02}", (seconds - 1) / 60, (seconds - 1) % 60));
    PlayFor(1.0);
    EXPECT_FALSE(Shown(Hud("Banner")));
}

TEST_F(LevelHudTest, AKillShowsPlusOneByTheCounter) {
    OpenLevel(kLevel);
    EXPECT_FALSE(Shown(Hud("PlusOne")));
    engine.FindObjectsOfType<game::EnemyResponse>().front()->GetDamage(10000);
    Frame();
    EXPECT_TRUE(Shown(Hud("PlusOne")));
    PlayFor(1.1);
    EXPECT_FALSE(Shown(Hud("PlusOne")));
}

// The move stick on a phone of each shape: its ring where the thumb lands on the left half,
// sized to the stick's reach, the knob following the thumb up to the ring, the player walking,
// and nothing left once the thumb lifts; the look's finger and the mouse show no stick.
struct StickScreen {
    int width;
    int height;
};

class LevelStickTest : public LevelHudTest, public ::testing::WithParamInterface<StickScreen> {
protected:
    engine::RectTransform& Rect(std::string_view part) {
        return *At(Hud(part)).GetComponent<engine::RectTransform>();
    }
    static void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 0.5f) << what;
        EXPECT_NEAR(actual.y, expected.y, 0.5f) << what;
    }
    static constexpr int kThumb = 5;
};

TEST_P(LevelStickTest, AThumbOnTheLeftHalfShowsTheStickWhereItLandsAndWalksThePlayer) {
    const StickScreen screen = GetParam();
    engine.Service<engine::Screen>().SetSize(screen.width, screen.height);
    OpenLevel(kLevel);
    auto& input = engine.Service<engine::Input>();
    const float reach = 0.12f * static_cast<float>(screen.height);
    EXPECT_FALSE(Shown(Hud("MoveStick"))) << "no stick before a thumb lands";

    const engine::Vector2 landed{0.2f * static_cast<float>(screen.width), 0.3f * static_cast<float>(screen.height)};
    ASSERT_EQ(engine.Service<engine::WidgetRouter>().TargetAt(landed), nullptr) << "a control where the thumb lands";
    input.FeedPointerDown(kThumb, landed);
    Frame();
    ASSERT_TRUE(Shown(Hud("MoveStick")));
    ExpectNear(Rect("MoveStick").ScreenRect().Center(), landed, "the base where the thumb landed");
    EXPECT_NEAR(Rect("MoveStick").ScreenRect().Size().x, 2.0f * reach, 0.5f) << "the ring is the stick's reach";
    ExpectNear(Rect("MoveStick/Knob").ScreenRect().Center(), landed, "the knob under the thumb");

    // Half the reach up: the knob under the thumb. Far up and to the left: the knob on the ring.
    input.FeedPointerMove(kThumb, landed + engine::Vector2{0.0f, 0.5f * reach});
    Frame();
    ExpectNear(Rect("MoveStick/Knob").ScreenRect().Center(), landed + engine::Vector2{0.0f, 0.5f * reach},
               "the knob follows the thumb");
    const engine::Vector3 start = Player()->GetTransform().Position();
    input.FeedPointerMove(kThumb, landed + engine::Vector2{-0.6f * reach, 3.0f * reach});
    PlayFor(1.0);
    const engine::Vector2 pulled = engine::Vector2{-0.6f, 3.0f} * (reach / std::hypot(0.6f, 3.0f));
    ExpectNear(Rect("MoveStick/Knob").ScreenRect().Center(), landed + pulled, "the knob held on the ring");
    ExpectNear(Rect("MoveStick").ScreenRect().Center(), landed, "the base stays");
    const engine::Vector3 moved = Player()->GetTransform().Position() - start;
    EXPECT_GT(std::hypot(moved.x, moved.z), 2.0f) << "the player walks";

    input.FeedPointerUp(kThumb, landed);
    Frame();
    EXPECT_FALSE(Shown(Hud("MoveStick"))) << "lifting the thumb hides it";

    // The look's finger on the right half and a mouse press on the left show no stick.
    for (const auto& [pointer, at] : {std::pair{kThumb, engine::Vector2{0.8f * static_cast<float>(screen.width), landed.y}},
                                      std::pair{engine::Input::kMousePointer, landed}}) {
        SCOPED_TRACE(pointer);
        input.FeedPointerDown(pointer, at);
        Frame();
        input.FeedPointerMove(pointer, at + engine::Vector2{reach, 0.0f});
        Frame();
        EXPECT_FALSE(Shown(Hud("MoveStick")));
        input.FeedPointerUp(pointer, at);
        Frame();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelStickTest,
                         ::testing::Values(StickScreen{1920, 1080}, StickScreen{2400, 1080}, StickScreen{2048, 1536}),
                         [](const auto& test) {
                             return fmt::format("{}x{}", test.param.width, test.param.height);
                         });

// Whatever stands within a few metres of the middle of the first view would fill the screen.
TEST_F(LevelHudTest, NoShippedLevelStartsWithItsViewBlocked) {
    constexpr float kClearMetres = 6.0f;
    constexpr float kSpreadDegrees = 8.0f;
    for (int level = 0; level < game::GameSizes::kTotalLevels; ++level) {
        SCOPED_TRACE(fmt::format("level {}", level));
        OpenLevel(level);
        SceneObject* player = Player();
        ASSERT_NE(player, nullptr);
        const SceneObject* camera = engine.FindWithTag(shooter::contract::tags::MainCamera);
        ASSERT_NE(camera, nullptr);
        const engine::Transform& view = camera->GetTransform();
        for (const float yaw : {-kSpreadDegrees, 0.0f, kSpreadDegrees}) {
            for (const float pitch : {-kSpreadDegrees, 0.0f, kSpreadDegrees}) {
                const engine::Vector3 direction =
                    view.Rotation() * (engine::Quaternion::Euler(pitch, yaw, 0.0f) * engine::Vector3::Forward());
                const auto hit = shooter::ShotRay::Cast(engine, view.Position(), direction, kClearMetres, player);
                const SceneObject* blocker = hit ? hit->object.Get() : nullptr;
                EXPECT_EQ(blocker, nullptr) << "yaw " << yaw << ", pitch " << pitch << ": "
                                            << (blocker != nullptr ? blocker->Path() : "") << " at "
                                            << (hit ? hit->distance : 0.0f) << " m";
            }
        }
    }
}

}  // namespace
