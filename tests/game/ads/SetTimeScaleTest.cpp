/*
 * Checks the controls that change the game's speed against a pause menu on the same scene object.
 * The fixture builds both components afresh for each test. The tests call the controls directly,
 * as a button would, then read the engine's time scale and the menu's paused flag.
 */
#include "game/ads/SetTimeScale.h"

#include <gtest/gtest.h>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/Input.h"
#include "platform/shooter/PauseMenu.h"

namespace {

using game::SetTimeScale;

class SetTimeScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject& ui = engine.CreateObject("PauseUi");
        // With per-frame reading off, the menu does not take the Escape press during engine.Step.
        // The press is left for the control, which the same-frame test needs.
        menu = &ui.AddComponent<shooter::PauseMenu>(
            [](shooter::PauseMenu& m) { m.readInputEveryFrame = false; });
        controls = &ui.AddComponent<SetTimeScale>();
    }

    engine::Engine engine;
    shooter::PauseMenu* menu = nullptr;
    SetTimeScale* controls = nullptr;
};

TEST_F(SetTimeScaleTest, TheSimpleControlOnlySetsTheScale) {
    controls->SimpleSetTimeScale(0.25f);
    EXPECT_EQ(engine.GetTime().TimeScale(), 0.25f);
    EXPECT_FALSE(menu->IsPaused());
}

TEST_F(SetTimeScaleTest, ThePauseControlTogglesTheMenuWhateverTheValue) {
    controls->SetTimeScaleFun(0.0f);
    EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
    EXPECT_TRUE(menu->IsPaused());
    controls->SetTimeScaleFun(1.0f);
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(menu->IsPaused());
}

TEST_F(SetTimeScaleTest, ThePauseControlAlsoHandlesAPausePressOfThisFrame) {
    // The back button went down this frame: the control toggles, then the press toggles back.
    engine.Service<engine::Input>().FeedKeyDown(engine::KeyCode::Escape);
    // The step makes the press current for this frame. Two toggles from unpaused end at unpaused,
    // even though the value passed is 0.
    engine.Step(0.1f);
    controls->SetTimeScaleFun(0.0f);
    EXPECT_FALSE(menu->IsPaused());
}

TEST_F(SetTimeScaleTest, ResumeRestoresSpeedAndTogglesTheMenu) {
    controls->SetTimeScaleFun(0.0f);
    controls->ResumeButton();
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(menu->IsPaused());
}

}  // namespace
