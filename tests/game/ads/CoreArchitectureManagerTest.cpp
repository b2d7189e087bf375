/*
 * Checks the menu's ad confirmation host: which of several hosts becomes the instance, what
 * starting the menu resets, and how a yes click reaches the code that asked. Each test builds its
 * hosts with the fixture's AddHost, which wires a small scene by hand, and then steps the engine
 * to let starts and destructions take effect. The instance is reached through static functions, so
 * the tests compare it with the hosts they added themselves.
 */
#include "game/ads/CoreArchitectureManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/StaticValues.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/SceneObject.h"

namespace {

using game::CoreArchitectureManager;

class CoreArchitectureManagerTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    // Builds the panel hidden, so a test that finds it active knows that AskForAd opened it. The
    // host's fields are filled in the callback given to AddComponent, from objects that already
    // exist by then.
    CoreArchitectureManager& AddHost(const char* name = "MenuHost") {
        engine::SceneObject& root = engine.CreateObject(name);
        engine::SceneObject& panel = root.CreateChild("AdConfirmation");
        panel.SetActive(false);
        engine::Text& text = panel.CreateChild("Question").AddComponent<engine::Text>();
        engine::Button& yes = panel.CreateChild("Yes").AddComponent<engine::Button>();
        // The scene binds the yes button to close the panel.
        yes.onClick.AddSceneListener([&panel] { panel.SetActive(false); });
        engine::Canvas& canvas = root.CreateChild("DailyReward").AddComponent<engine::Canvas>();
        return root.AddComponent<CoreArchitectureManager>([&](CoreArchitectureManager& host) {
            host.adConfirmationPanel = panel;
            host.adText = text;
            host.adYesButton = yes;
            host.DailyRewardCanvas = canvas;
        });
    }

    // Declared before the engine, so the capture is there first and outlives it.
    engine::LogCapture log;
    engine::Engine engine;
};

// Both values start out wrong on purpose, so the test sees them change. The flag is cleared as
// soon as the host is added, while the time scale stays 0 until the first step.
TEST_F(CoreArchitectureManagerTest, StartingTheMenuRestoresSpeedAndDrawsTheDailyRewardOnTop) {
    game::StaticValues::DoShowAppOpen = true;
    engine.GetTime().SetTimeScale(0.0f);
    CoreArchitectureManager& host = AddHost();
    EXPECT_EQ(CoreArchitectureManager::Instance(), &host);
    EXPECT_FALSE(game::StaticValues::DoShowAppOpen);
    EXPECT_EQ(engine.GetTime().TimeScale(), 0.0f);
    engine.Step(kFrame);
    EXPECT_EQ(engine.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(host.DailyRewardCanvas->SortingOrder(), 3);
}

TEST_F(CoreArchitectureManagerTest, ALaterHostStaysButTheFirstKeepsThePanel) {
    CoreArchitectureManager& first = AddHost();
    // The second host neither replaces the first nor is removed.
    CoreArchitectureManager& second = AddHost("SecondHost");
    EXPECT_EQ(CoreArchitectureManager::Instance(), &first);
    EXPECT_TRUE(second.GetSceneObject().ActiveSelf());
    engine::Component::Destroy(first.GetSceneObject());
    engine.Step(kFrame);
    // The second host is still alive here, yet it does not move up: the instance is empty until
    // another host is added.
    EXPECT_EQ(CoreArchitectureManager::Instance(), nullptr);
    // A new menu scene's host registers itself since the old one is gone.
    CoreArchitectureManager& third = AddHost("NewMenuHost");
    EXPECT_EQ(CoreArchitectureManager::Instance(), &third);
}

TEST_F(CoreArchitectureManagerTest, ASecondQuestionLeavesExactlyOneCodeAddedYesAction) {
    CoreArchitectureManager& host = AddHost();
    engine::SceneObject& levelSelect = engine.CreateObject("LevelSelect");
    engine::SceneObject& modeSelect = engine.CreateObject("ModeSelect");
    std::vector<std::string> yes;
    host.AskForAd("WATCH AD TO UNLOCK THIS LEVEL", levelSelect, [&] { yes.push_back("level"); });
    // Asking again without an answer must replace the first action, or one click would unlock both
    // the level and the mode.
    host.AskForAd("WATCH AD TO UNLOCK THIS MODE", modeSelect, [&] { yes.push_back("mode"); });

    EXPECT_TRUE(host.adConfirmationPanel->ActiveSelf());
    EXPECT_EQ(host.adText->GetText(), "WATCH AD TO UNLOCK THIS MODE");
    EXPECT_EQ(host.adYesButton->onClick.ListenerCount(), 1u);
    // The listener bound by the scene is counted apart and has to survive the replacement, since
    // it is what closes the panel.
    EXPECT_EQ(host.adYesButton->onClick.SceneListenerCount(), 1u);
    // One click runs both kinds of listener: the code-added one records "mode", the scene's hides
    // the panel.
    host.adYesButton->Click();
    EXPECT_EQ(yes, std::vector<std::string>{"mode"});
    EXPECT_FALSE(host.adConfirmationPanel->ActiveSelf());
}

TEST_F(CoreArchitectureManagerTest, AYesActionDiesWithTheScreenThatAskedAndAnEmptyHostIsReported) {
    CoreArchitectureManager& host = AddHost();
    engine::SceneObject& screen = engine.CreateObject("LevelSelect");
    int calls = 0;
    host.AskForAd("WATCH AD TO UNLOCK THIS LEVEL", screen, [&] { ++calls; });
    // The screen passed to AskForAd owns the action. Once it is destroyed the button may still be
    // clicked, but the callback, which could refer to the dead screen, must not run.
    engine::Component::Destroy(screen);
    engine.Step(kFrame);
    host.adYesButton->Click();
    EXPECT_EQ(calls, 0);

    engine::Component::Destroy(host.GetSceneObject());
    engine.Step(kFrame);
    // The text handed to InstanceFor names the caller and turns up in the log line, which must
    // appear exactly once.
    EXPECT_EQ(CoreArchitectureManager::InstanceFor("LevelManager.UnlockNextLevel"), nullptr);
    EXPECT_EQ(log.Count("CoreArchitectureManager.instance is empty: LevelManager.UnlockNextLevel "
                        "skipped"),
              1u);
}

}  // namespace
