// The level dressing: the skybox chooser, objects switched on late, shaking and turning props,
// the ambient sounds, and the level's gun buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/EnableEnviromentAtAwake.h"
#include "game/gameplay/SkyBoxManager.h"
#include "game/gameplay/shakeMe.h"
#include "game/gameplay/someAudios.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/app/RenderSettings.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/SceneRegistry.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/shooter/GameContract.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/render/Camera.h"

namespace {

// Checks the level-dressing components by building small headless scenes, stepping them and
// reading back what changed. Apart from the day-level check, which calls a static function, each
// test makes its own engine, or one per case, so preferences, scenes and game time don't leak
// between them. Preferences are written before the scene loads or the first step, because the
// components choose from them once they run. This frame length is shared by all the stepping, so
// counts of frames and spans of seconds convert at 60 to 1.
constexpr float kFrame = 1.0f / 60.0f;

// The day levels come in pairs five apart: 0 and 1, 5 and 6, 25 and 26.
TEST(LevelDressingTest, TheFirstTwoLevelsOfEveryMapHaveADaySky) {
    for (int level : {0, 1, 5, 6, 25, 26}) {
        EXPECT_TRUE(game::SkyBoxManager::IsDayLevel(level)) << level;
    }
    // Covers the rest of a group (2, 3, 4), later groups (7 is third in its own, 49 last) and a
    // negative level, which must not count as day.
    for (int level : {2, 3, 4, 7, 49, -2}) {
        EXPECT_FALSE(game::SkyBoxManager::IsDayLevel(level)) << level;
    }
}

// Each load builds another "Sky" object with its own chooser, so this covers both the choice of
// sky and the removal of the surplus chooser.
TEST(LevelDressingTest, OneSkyChooserPerRunPicksTheSkyOfEveryLoadedScene) {
    engine::Engine engine;
    engine.Scenes().Registry().Register(0, "Level", [](engine::SceneBuildContext& build) {
        build.GetScene().CreateObject("Sky").AddComponent<game::SkyBoxManager>(
            [](game::SkyBoxManager& sky) {
                sky.DaySkyBoxes = {{"Day1"}, {"Day2"}};
                sky.SkyBoxes = {{"Dusk1"}};
            });
    });
    // The order alternates day and dusk, so a sky left over from the previous load fails the next
    // check.
    for (int level : {0, 2, 6, 49, 1}) {
        engine.Prefs().SetInt(game::PrefKeys::LevelSelected, level);
        engine.Scenes().LoadScene(0);
        engine.Step(kFrame);
        const std::string sky = engine.Service<engine::RenderSettings>().Skybox().assetName;
        // rfind with position 0 can match only at the start, making this a prefix test; either of
        // the two day skies is accepted.
        EXPECT_EQ(sky.rfind(game::SkyBoxManager::IsDayLevel(level) ? "Day" : "Dusk", 0), 0u)
            << level << ": " << sky;
        EXPECT_EQ(engine.FindObjectsOfType<game::SkyBoxManager>(true).size(), 1u)
            << "the kept chooser does not multiply";
    }
}

// The level's canvas draws through the main camera once there is one; without one, or with a
// tagged object that has no camera, it keeps the camera its scene gave it.
TEST(LevelDressingTest, TheCanvasTakesTheMainCameraOnlyWhenThereIsOne) {
    // `bound` is the expected outcome: true only when the tagged object also carries a camera.
    struct Case {
        const char* name;
        bool tagged;     // an object tagged MainCamera is there
        bool hasCamera;  // and it carries a camera
        bool bound;
    };
    for (const Case c : {Case{"a main camera", true, true, true},
                         Case{"a tagged object without a camera", true, false, false},
                         Case{"no main camera yet", false, false, false}}) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        engine::SceneObject& sceneCamera = engine.CreateObject("Scene Camera");
        engine::SceneObject* main = nullptr;
        if (c.tagged) {
            main = &engine.CreateObject("Main Camera");
            main->SetTag(shooter::contract::tags::MainCamera);
            if (c.hasCamera) {
                main->AddComponent<engine::render::Camera>();
            }
        }
        engine::SceneObject& object = engine.CreateObject("Canvas");
        auto& canvas = object.AddComponent<engine::Canvas>();
        // Set before the binding is added, so the cases that must not bind have a known camera to
        // keep.
        canvas.SetRenderCamera(sceneCamera);
        auto& binding = object.AddComponent<game::GetMainCamera>();
        engine.Step(kFrame);
        EXPECT_EQ(binding.Canvas.Get(), &canvas) << "taken from its own object";
        EXPECT_EQ(canvas.RenderCamera().Get(), c.bound ? main : &sceneCamera);
    }
}

TEST(LevelDressingTest, ObjectsSwitchOnAtLoadAndAfterTheirDelayInGameTime) {
    engine::Engine engine;
    engine::SceneObject& hidden = engine.CreateObject("Environment");
    hidden.SetActive(false);
    engine::SceneObject& late = engine.CreateObject("Text");
    late.SetActive(false);
    engine::SceneObject& holder = engine.CreateObject("Dressing");
    holder.AddComponent<game::EnableEnviromentAtAwake>(
        [&](game::EnableEnviromentAtAwake& e) { e.ToShow = hidden; });
    holder.AddComponent<game::ActivateAfterTime>(
        [&](game::ActivateAfterTime& a) { a.TextObj = late; });
    engine.Step(kFrame);
    EXPECT_TRUE(hidden.ActiveSelf());
    engine.GetTime().SetTimeScale(0.0f);
    // Ten seconds exceeds the delay, so a timer running on real time would have fired here.
    engine.RunFor(10.0, kFrame);
    EXPECT_FALSE(late.ActiveSelf()) << "frozen at time scale 0";
    engine.GetTime().SetTimeScale(1.0f);
    // With the clock running again, 5.9 s is still too early and 0.2 s more is enough, which
    // brackets the delay at about six seconds of game time.
    engine.RunFor(5.9, kFrame);
    EXPECT_FALSE(late.ActiveSelf());
    engine.RunFor(0.2, kFrame);
    EXPECT_TRUE(late.ActiveSelf());
}

TEST(LevelDressingTest, TheShakeFadesOverOneHundredAndFiftyFramesAndStartsAgain) {
    engine::Engine engine;
    engine::SceneObject& prop = engine.CreateObject("Prop");
    prop.GetTransform().SetPosition({5.0f, 1.0f, 2.0f});
    auto& shake = prop.AddComponent<game::shakeMe>();
    engine.Step(kFrame);  // starts the cycle and shakes once
    int frames = 1;
    float largest = 0.0f;
    // The small threshold absorbs rounding left by repeated float arithmetic, and the cap of 400
    // ends the loop if the shake never fades. The offset is measured before each step, so the
    // first shake counts too.
    while (shake.temp_shake_intensity > 1.0e-6f && frames < 400) {
        largest = std::max(largest, (prop.GetTransform().Position() - shake.originPosition).Length());
        engine.Step(kFrame);
        ++frames;
    }
    // A fade from 0.3 over 150 frames averages 0.002 per frame.
    EXPECT_EQ(frames, 150);
    EXPECT_LE(largest, 0.3f + 1.0e-4f);
    engine.Step(kFrame);
    // The restarting frame leaves the intensity at its full value, with no fade taken from it yet.
    EXPECT_FLOAT_EQ(shake.temp_shake_intensity, 0.3f) << "a fresh cycle";
}

TEST(LevelDressingTest, AmbientSoundsPlayInTheFirstModeAndStopInScenesTenToFourteen) {
    // Scene 7 lies outside the silent range and 12 inside it; no mode preference is stored, so the
    // default mode applies.
    for (int scene : {7, 12}) {
        engine::Engine engine;
        engine.Scenes().Registry().Register(scene, "Arena", [](engine::SceneBuildContext& build) {
            engine::SceneObject& object = build.GetScene().CreateObject("Ambience");
            object.AddComponent<engine::AudioSource>();
            object.AddComponent<game::someAudios>([](game::someAudios& a) {
                a.audioClips = {engine::AudioClip::Create("Bird", 8000, 1,
                                                           std::vector<float>(800, 0.1f))};
            });
        });
        engine.Scenes().LoadScene(scene);
        engine.RunFor(10.0, kFrame);
        auto* source = engine.FindObjectOfType<engine::AudioSource>();
        ASSERT_NE(source, nullptr);
        // The source is created without a clip, so finding one shows that the component assigned
        // it.
        EXPECT_EQ(source->Clip() != nullptr, scene == 7) << "scene " << scene;
    }
}

TEST(LevelDressingTest, TheLevelShowsTheButtonsOfTheOwnedGunsOnly) {
    engine::Engine engine;
    engine.Prefs().SetInt(game::PrefKeys::Gun(0), 1);
    engine.Prefs().SetInt(game::PrefKeys::Gun(3), 1);
    // The position in this list is the gun's number; the panel receives a copy, leaving the list
    // usable for the checks below.
    std::vector<engine::Ref<engine::SceneObject>> buttons;
    for (int gun = 0; gun < 10; ++gun) {
        buttons.emplace_back(engine.CreateObject("GunButton" + std::to_string(gun)));
    }
    engine.CreateObject("Guns").AddComponent<game::GameplayGunsActiveScript>(
        [&](game::GameplayGunsActiveScript& g) { g.GunsPanel = buttons; });
    engine.Step(kFrame);
    for (int gun = 0; gun < 10; ++gun) {
        EXPECT_EQ(buttons[static_cast<std::size_t>(gun)]->ActiveSelf(), gun == 0 || gun == 3);
    }
}

}  // namespace
