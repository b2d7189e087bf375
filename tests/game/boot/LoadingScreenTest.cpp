/*
 * Checks the loading screen shared by the menus, first its progress arithmetic alone and then the
 * whole routine. For the routine, a plain component starts it on a panel and bar built by the
 * fixture, and a registered scene splits its load into steps. Each engine step does one piece of
 * that work, so the bar can be read frame by frame until the new scene takes over.
 */
#include "game/boot/LoadingScreen.h"

#include <gtest/gtest.h>

#include "platform/engine/core/SceneManager.h"
#include "platform/engine/log/Log.h"

namespace {

using engine::SceneBuildContext;
using engine::SceneObject;
using game::LoadingScreen;

TEST(LoadingScreenTest, TheBarShowsTheProgressOverNineTenthsClampedToFull) {
    struct Case {
        float progress;
        float shown;
    };
    // Progress is divided by 0.9: 0.45 gives 0.5 and 0.225 gives 0.25. A progress of 1.0 would
    // give 1.11 and is cut to 1, and a negative one is raised to 0.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.45f, 0.5f}, Case{0.9f, 1.0f}, Case{1.0f, 1.0f},
                         Case{-0.2f, 0.0f}, Case{0.225f, 0.25f}}) {
        EXPECT_FLOAT_EQ(LoadingScreen::ShownFraction(c.progress), c.shown) << c.progress;
    }
}

// An owner of the routine: a menu with its loading panel and bar.
struct Owner : engine::Component {};

class LoadingScreenRun : public ::testing::Test {
protected:
    LoadingScreenRun() {
        // A scene whose load takes three steps of work, so the bar moves over frames.
        engine.Scenes().Registry().Register(5, "GunShop", [](SceneBuildContext& build) {
            build.GetScene().CreateObject("Shop");
            for (int i = 0; i < 3; ++i) {
                build.AddWork("step", [] {});
            }
        });
        SceneObject& menu = engine.CreateObject("Menu");
        owner = &menu.AddComponent<Owner>();
        panel = &menu.CreateChild("LoadingScreen");
        panel->SetActive(false);
        fill = &panel->CreateChild("LoadingFill").AddComponent<engine::Image>();
        // A leftover value, so that the check for 0 proves the routine resets the bar.
        fill->SetFillAmount(0.7f);
    }

    engine::Engine engine;
    Owner* owner = nullptr;
    SceneObject* panel = nullptr;
    engine::Image* fill = nullptr;
};

TEST_F(LoadingScreenRun, ShowsThePanelAndUpdatesTheBarFromTheFrameTheLoadBegins) {
    engine::LogCapture log;
    owner->StartRoutine(LoadingScreen::LoadLevelAsync(engine, 5, {panel, fill, true}));
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(fill->FillAmount(), 0.0f) << "set in the same frame the load begins";

    std::vector<float> fills;
    for (int frame = 0; frame < 3; ++frame) {
        engine.Step(0.02f);
        fills.push_back(fill->FillAmount());
    }
    // Four units of work (the builder and three steps): 0.225, 0.45, 0.675 of progress.
    EXPECT_NEAR(fills[0], 0.25f, 1e-5f);
    // Each unit adds 0.9 / 4 = 0.225 of progress, shown as a quarter of the bar.
    EXPECT_NEAR(fills[1], 0.5f, 1e-5f);
    EXPECT_NEAR(fills[2], 0.75f, 1e-5f);
    EXPECT_EQ(log.Lines().front(), "0");
    // The log holds the shown fraction and not the raw progress: the third line is 0.5, where the
    // progress is 0.45.
    EXPECT_EQ(log.Lines()[2], "0.5");

    engine.StepFrames(3);
    EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), 5) << "the scene switch ends it";
}

TEST_F(LoadingScreenRun, OwnersThatDoNotLogWriteNothing) {
    engine::LogCapture log;
    // The last field turns logging off; the load itself must end in the same scene.
    owner->StartRoutine(LoadingScreen::LoadLevelAsync(engine, 5, {panel, fill, false}));
    engine.StepFrames(8);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), 5);
}

}  // namespace
