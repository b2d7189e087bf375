// The dressing of the shipped level scenes: the run's one sky chooser picking each level's
// sky, the props outside the walls switched on as the scene wakes and moving, the alarm
// beacon lit once the hunt is on, the ambient sounds (quiet in the second mode), the buttons
// of the player's guns switching the gun in hand, and the canvas bound to the main camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/content/DressingTable.h"
#include "game/content/GunTable.h"
#include "game/gameplay/SkyBoxManager.h"
#include "game/gameplay/shakeMe.h"
#include "game/gameplay/someAudios.h"
#include "game/scenes/LevelDressing.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/app/RenderSettings.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/media/AudioSource.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/WeaponManager.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace {

using game::LevelDressing;
using game::PropMotion;
using game::SceneMap;

class LevelDressingTest : public scenestest::ShippedLevelTest {
protected:
    std::string Sky() { return engine.Service<engine::RenderSettings>().Skybox().assetName; }
    static bool In(const std::vector<engine::MaterialRef>& set, const std::string& sky) {
        return std::find(set.begin(), set.end(), engine::MaterialRef{sky}) != set.end();
    }
    engine::SceneObject& Environment() {
        return At(std::string(LevelDressing::kDressing) + "/" + LevelDressing::kEnvironment);
    }
    shooter::WeaponManager& Weapons() {
        auto* match = engine.FindObjectOfType<shooter::MatchManager>();
        return *match->LocalPlayer()->GetComponent<shooter::WeaponManager>();
    }
};

TEST_F(LevelDressingTest, EveryLevelSceneIsDressedForItsArenaWithoutAContentError) {
    for (int first = 0; first < 50; first += SceneMap::kLevelsPerScene) {
        SCOPED_TRACE("levels from " + std::to_string(first));
        OpenLevel(first);
        const int arena = (first / 5) % game::GameSizes::kArenas;
        for (const game::DressingProp& prop : game::DressingTable::Props(arena)) {
            SCOPED_TRACE(std::string(prop.name));
            engine::SceneObject& base = *Environment().FindChild(prop.name);
            ASSERT_TRUE(base.ActiveInHierarchy()) << "switched on as the scene woke";
            // Outside the walls, where nothing of the fight can meet it.
            const engine::Vector3 at = base.GetTransform().Position();
            EXPECT_GT(std::max(std::abs(at.x), std::abs(at.z)), 51.0f);
            engine::SceneObject& moving =
                prop.partName.empty() ? base : *base.FindChild(prop.partName);
            switch (prop.motion) {
                case PropMotion::Wheel:
                    EXPECT_NE(moving.GetComponent<game::Wheel>(), nullptr);
                    break;
                case PropMotion::TurnForward:
                    EXPECT_NE(moving.GetComponent<game::RotateAlongZ>(), nullptr);
                    break;
                case PropMotion::TurnUp:
                    EXPECT_NE(moving.GetComponent<game::RotatScript>(), nullptr);
                    break;
                case PropMotion::Shake:
                    EXPECT_NE(moving.GetComponent<game::shakeMe>(), nullptr);
                    break;
                case PropMotion::Still:
                    break;
            }
        }
        EXPECT_NE(At(std::string(LevelDressing::kDressing) + "/" + LevelDressing::kAmbience)
                      .GetComponent<game::someAudios>(),
                  nullptr);
        // The canvas draws for the camera the player looks through.
        engine::SceneObject* camera = engine.FindWithTag("MainCamera");
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->GetComponent<engine::render::Camera>(), nullptr);
        EXPECT_EQ(At("Canvas").GetComponent<engine::Canvas>()->RenderCamera().Get(), camera);
    }
    EXPECT_EQ(complaints, std::vector<std::string>{});
}

TEST_F(LevelDressingTest, OneSkyChooserForTheRunPicksADaySkyForTheFirstTwoLevelsOfAMap) {
    const struct {
        int level;
        bool day;
    } cases[] = {{0, true},  {1, true},  {5, true},  {6, true},   {25, true}, {26, true},
                 {2, false}, {3, false}, {4, false}, {7, false},  {49, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        OpenLevel(c.level);
        EXPECT_TRUE(In(c.day ? game::DressingTable::DaySkies() : game::DressingTable::OtherSkies(),
                       Sky()))
            << Sky();
        // Through the results and back, too: every load brings a copy, and one stays.
        Open(SceneMap::kResults);
        EXPECT_EQ(engine.FindObjectsOfType<game::SkyBoxManager>(true).size(), 1u);
    }
    // Both skies of a set come up over the loads: the pick is random within the set.
    std::vector<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        OpenLevel(7);
        seen.push_back(Sky());
    }
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size(), game::DressingTable::OtherSkies().size());
}

TEST_F(LevelDressingTest, ThePropsTurnAndShakeAndTheBeaconLightsOnceTheHuntIsOnNotWhilePaused) {
    OpenLevel(20);  // the bunkers: a radar, a generator, a vent fan
    engine::SceneObject& dish = *Environment().FindChild("Radar")->FindChild("Dish");
    engine::SceneObject& generator = *Environment().FindChild("Generator");
    engine::SceneObject& lamp = *Environment().FindChild("Alarm Beacon")->FindChild(LevelDressing::kBeaconLight);
    const engine::Quaternion dishBefore = dish.GetTransform().Rotation();
    const engine::Vector3 generatorAt = generator.GetComponent<game::shakeMe>()->originPosition;
    EXPECT_FALSE(lamp.ActiveSelf());
    float farthest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
        farthest = std::max(farthest, engine::Vector3::Distance(generator.GetTransform().Position(), generatorAt));
    }
    EXPECT_NEAR(engine::Quaternion::Angle(dishBefore, dish.GetTransform().Rotation()), 60.0f, 2.0f)
        << "a second at 60 degrees a second";
    EXPECT_GT(farthest, 0.0f);
    EXPECT_LE(farthest, 0.04f + 1e-4f) << "never beyond the generator's intensity";

    // Paused before the beacon's time: it stays dark however long the pause lasts.
    engine.GetTime().SetTimeScale(0.0f);
    PlayFor(10.0);
    EXPECT_FALSE(lamp.ActiveSelf());
    engine.GetTime().SetTimeScale(1.0f);
    PlayFor(static_cast<double>(game::DressingTable::kBeaconSeconds) - 1.4);  // 1.2 s of the level already ran
    EXPECT_FALSE(lamp.ActiveSelf());
    PlayFor(0.5);
    EXPECT_TRUE(lamp.ActiveSelf());
    EXPECT_EQ(complaints, std::vector<std::string>{});
}

TEST_F(LevelDressingTest, TheAmbientSoundsPlayInTheFirstModeAndStayQuietInTheSecond) {
    const struct {
        int level;
        bool plays;
    } cases[] = {{7, true}, {0, true}, {37, false}, {25, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        OpenLevel(c.level);
        auto* source = At(std::string(LevelDressing::kDressing) + "/" + LevelDressing::kAmbience)
                           .GetComponent<engine::AudioSource>();
        std::vector<std::string> clips;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            Frame();
            if (source->IsPlaying() && (clips.empty() || clips.back() != source->Clip()->Name())) {
                clips.push_back(source->Clip()->Name());
            }
        }
        if (c.plays) {
            // A clip every 0.5 to 2.5 seconds: at least two in six seconds.
            EXPECT_GE(clips.size(), 2u);
        } else {
            EXPECT_EQ(clips, std::vector<std::string>{});
        }
    }
}

TEST_F(LevelDressingTest, TheGunButtonsShowTheOwnedGunsAndATapPutsThatGunInHand) {
    Prefs().SetInt(game::PrefKeys::Gun(3), 1);
    Prefs().SetInt(game::PrefKeys::Gun(9), 1);
    OpenLevel(0);
    const std::string panel = std::string("Canvas/") + LevelDressing::kGunsPanel + "/GunButton";
    for (int gun = 0; gun < game::GameSizes::kGuns; ++gun) {
        EXPECT_EQ(At(panel + std::to_string(gun)).ActiveSelf(), gun == 0 || gun == 3 || gun == 9)
            << "gun " << gun;
    }
    EXPECT_EQ(Weapons().CurrentIndex(), 0u);
    Tap(panel + "3");
    EXPECT_EQ(Weapons().CurrentIndex(), 3u);
    EXPECT_EQ(Weapons().Current().Data().id, game::GunTable::Of(3).id) << "the shop's gun 3";
    Tap(panel + "9");
    EXPECT_EQ(Weapons().Current().Data().id, game::GunTable::Of(9).id);
    Tap(panel + "0");
    EXPECT_EQ(Weapons().CurrentIndex(), 0u);
    EXPECT_EQ(complaints, std::vector<std::string>{});
}

// The owned guns' buttons stand in the shop's order from left to right with no gap where a
// gun is not owned, and the one in hand is lit with the mark under it, from the level's
// start (the gun the shop equipped) and after every switch.
TEST_F(LevelDressingTest, TheGunButtonsRunInShopOrderAndMarkTheGunInHand) {
    Prefs().SetInt(game::PrefKeys::Gun(3), 1);
    Prefs().SetInt(game::PrefKeys::Gun(9), 1);
    Prefs().SetInt(game::PrefKeys::SelectedGun, game::GunTable::Of(3).id);
    OpenLevel(0);
    const std::string panel = std::string("Canvas/") + LevelDressing::kGunsPanel + "/";
    auto x = [&](int gun) {
        return At(panel + "GunButton" + std::to_string(gun))
            .GetComponent<engine::RectTransform>()->ScreenRect().Center().x;
    };
    const float step = x(3) - x(0);
    EXPECT_GT(step, 0.0f) << "gun 0 left of gun 3";
    EXPECT_NEAR(x(9) - x(3), step, 0.5f) << "no gap for the guns between";
    auto marked = [&]() {
        const auto& mark = At(panel + "InHandMark");
        if (!mark.ActiveInHierarchy()) {
            return -1;
        }
        const float at = mark.GetComponent<engine::RectTransform>()->ScreenRect().Center().x;
        for (int gun : {0, 3, 9}) {
            if (std::abs(x(gun) - at) < 1.0f) {
                return gun;
            }
        }
        return -2;
    };
    auto lit = [&](int gun) {
        return At(panel + "GunButton" + std::to_string(gun)).GetComponent<engine::Image>()->GetColor();
    };
    const auto current = game::GunTable::Of(static_cast<int>(Weapons().CurrentIndex())).id;
    ASSERT_EQ(current, game::GunTable::Of(3).id) << "the level starts with the shop's gun in hand";
    EXPECT_EQ(marked(), 3);
    EXPECT_NE(lit(3), lit(0));
    for (int gun : {9, 0}) {
        Tap(panel + "GunButton" + std::to_string(gun));
        EXPECT_EQ(marked(), gun);
        EXPECT_NE(lit(gun), lit(3));
    }
}

}  // namespace
