/*
 * Checks the pause menu's toggle, its key handling and its limits while a match is not in play. A
 * pause shows the screen, hides the crosshair, frees the cursor and raises PauseChanged; resuming
 * undoes this. The tests reach the toggle by a direct call, by the key as frames are stepped, or
 * by calling the input step by hand, and the events list records each change that went through.
 */
#include "platform/shooter/PauseMenu.h"

#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "platform/engine/input/Input.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/NetworkWrapper.h"

namespace shootertest {
namespace {

using shooter::MatchManager;
using shooter::PauseMenu;

class PauseMenuTest : public MatchTest {
protected:
    void SetUp() override {
        screen = engine.CreateObject("PauseScreen");
        // Hidden before the menu exists, so a test that finds it active knows the menu showed it.
        screen->SetActive(false);
        crosshair = engine.CreateObject("Crosshair");
        menu = &engine.CreateObject("PauseMenu").AddComponent<PauseMenu>([this](PauseMenu& m) {
            m.pauseScreen = screen;
            m.crosshair = crosshair;
        });
        menu->PauseChanged.AddClosure([this](bool paused) { events.push_back(paused); });
    }

    // The release needs its own step: without it the key would stay held, and a later call would
    // not count as a new press.
    void PressPauseKey() {
        engine::Input& input = engine.Service<engine::Input>();
        input.FeedKeyDown(engine::KeyCode::Escape);
        engine.Step(kFrame);
        input.FeedKeyUp(engine::KeyCode::Escape);
        engine.Step(kFrame);
    }

    engine::Ref<engine::SceneObject> screen;
    engine::Ref<engine::SceneObject> crosshair;
    PauseMenu* menu = nullptr;
    std::vector<bool> events;
};

TEST_F(PauseMenuTest, ToggleShowsThenHidesThePauseScreenWithCursorAndCrosshair) {
    menu->Toggle();
    EXPECT_TRUE(menu->IsPaused());
    EXPECT_TRUE(screen->ActiveSelf());
    EXPECT_FALSE(crosshair->ActiveSelf());
    EXPECT_FALSE(menu->CursorLocked());

    menu->Toggle();
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_TRUE(crosshair->ActiveSelf());
    EXPECT_TRUE(menu->CursorLocked());
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
}

TEST_F(PauseMenuTest, ByItselfTheMenuLeavesTheTimeScaleALevelMayHaveItFreezeTime) {
    struct Case {
        const char* name;
        bool freezesTime;
        float whilePaused;
    };
    const Case cases[] = {
        {"the game's pause controls set the scale", false, 1.0f},
        {"a level whose world stands still behind the pause screen", true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu->freezesTime = c.freezesTime;
        // Each case starts from normal time, so that the scale seen while paused comes from the
        // menu.
        engine.GetTime().SetTimeScale(1.0f);
        PressPauseKey();
        ASSERT_TRUE(menu->IsPaused());
        EXPECT_FLOAT_EQ(engine.GetTime().TimeScale(), c.whilePaused);
        menu->Toggle();
        EXPECT_FLOAT_EQ(engine.GetTime().TimeScale(), 1.0f);
    }
}

TEST_F(PauseMenuTest, TheInputStepTogglesOnlyInTheFrameOfThePress) {
    // The game's pause controls drive the step themselves.
    menu->readInputEveryFrame = false;
    engine::Input& input = engine.Service<engine::Input>();
    // No key has gone down yet, so the step must change nothing.
    menu->HandlePauseInput();
    EXPECT_FALSE(menu->IsPaused());

    input.FeedKeyDown(engine::KeyCode::Escape);
    engine.Step(kFrame);
    EXPECT_FALSE(menu->IsPaused()) << "nothing reads the key unless the step is called";
    menu->HandlePauseInput();
    EXPECT_TRUE(menu->IsPaused());

    engine.Step(kFrame);  // still held, no longer pressed this frame
    menu->HandlePauseInput();
    EXPECT_TRUE(menu->IsPaused());
    EXPECT_EQ(events, (std::vector<bool>{true}));
}

TEST_F(PauseMenuTest, HeldKeyDoesNotTogglePastItsFirstFrame) {
    engine::Input& input = engine.Service<engine::Input>();
    input.FeedKeyDown(engine::KeyCode::Escape);
    engine.StepFrames(5);
    EXPECT_TRUE(menu->IsPaused());
    // Five toggles would also end paused, so it is the single event that proves the key acted once
    // over the five held frames.
    EXPECT_EQ(events.size(), 1u);
    input.FeedKeyUp(engine::KeyCode::Escape);
    engine.Step(kFrame);
    PressPauseKey();
    EXPECT_FALSE(menu->IsPaused());
}

TEST_F(PauseMenuTest, AMatchNotInPlayCannotBePausedButCanAlwaysResume) {
    // A match that has just woken is still setting up: no pause yet.
    MatchManager& match = engine.CreateObject("Match").AddComponent<MatchManager>();
    // A match is in setup until frames are stepped, and Toggle is refused without an event.
    ASSERT_EQ(match.GetState(), MatchManager::State::Setup);
    menu->Toggle();
    EXPECT_FALSE(menu->IsPaused());
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_TRUE(events.empty());

    engine.StepFrames(3);
    ASSERT_EQ(match.GetState(), MatchManager::State::Playing);
    menu->Toggle();
    EXPECT_TRUE(menu->IsPaused());

    // The mission ends behind the pause screen: resuming still works, pausing again not.
    engine.Service<shooter::NetworkWrapper>().Disconnect();
    ASSERT_EQ(match.GetState(), MatchManager::State::Ended);
    // The first toggle resumes, since the menu is still paused from play; the second would be a
    // new pause and is refused because the match has ended.
    menu->Toggle();
    EXPECT_FALSE(menu->IsPaused());
    menu->Toggle();
    EXPECT_FALSE(menu->IsPaused());
}

}  // namespace
}  // namespace shootertest
