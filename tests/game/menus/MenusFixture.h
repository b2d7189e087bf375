#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "game/ads/CoreArchitectureManager.h"
#include "game/ads/QuorvelSDK.h"
#include "game/ads/RewardAdWait.h"
#include "game/state/StaticValues.h"
#include "platform/engine/core/Clock.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace menustest {

// An engine on a hand-set clock with the ad manager in its scene, for the menu screens'
// tests. Rewards are raised on the manager's event directly: what the SDK does before it is
// the ad tests' business.
class MenusTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    static engine::EngineConfig Config(engine::ManualClock*& clock) {
        engine::EngineConfig config;
        auto owned = std::make_unique<engine::ManualClock>();
        clock = owned.get();
        config.clock = std::move(owned);
        return config;
    }

    // Made with the fixture, so that members of a test's fixture can build on the canvas.
    engine::SceneObject* MakeCanvas() {
        engine.CreateObject("QuorvelSDK").AddComponent<game::QuorvelSDK>();
        engine::SceneObject& made = engine.CreateObject("Canvas");
        made.AddComponent<engine::Canvas>();
        return &made;
    }

    engine::PreferenceStore& prefs() { return engine.Prefs(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(kFrame);
        }
    }

    // A reward as the ad manager delivers it: with the request record as it reads now.
    void RaiseReward() {
        game::QuorvelSDK::Instance()->OnRewardAdReward.Raise({game::StaticValues::RewardedAdEventString});
    }

    // A plain interface object under the canvas.
    engine::SceneObject& Panel(std::string name, bool active = true) {
        engine::SceneObject& object = canvas->CreateChild(std::move(name));
        object.AddComponent<engine::RectTransform>();
        object.SetActive(active);
        return object;
    }
    engine::Text& Label(std::string name) {
        return Panel(std::move(name)).AddComponent<engine::Text>();
    }

    // The rewarded-ad dialog, closed.
    game::RewardAdWait& Dialog() {
        engine::SceneObject& panel = Panel("AdsPrefab", false);
        return panel.AddComponent<game::RewardAdWait>();
    }

    // The menu host with its confirmation panel, as the main menu scene has it.
    game::CoreArchitectureManager& Host() {
        engine::SceneObject& panel = Panel("AdConfirmationPanel", false);
        engine::Text& question = panel.CreateChild("Question").AddComponent<engine::Text>();
        engine::Button& yes = panel.CreateChild("YesButton").AddComponent<engine::Button>();
        return engine.CreateObject("MenuHost").AddComponent<game::CoreArchitectureManager>(
            [&](game::CoreArchitectureManager& h) {
                h.adConfirmationPanel = panel;
                h.adText = question;
                h.adYesButton = yes;
            });
    }

    engine::ManualClock* clock = nullptr;
    engine::LogCapture log;
    engine::Engine engine{Config(clock)};
    engine::SceneObject* canvas = MakeCanvas();
};

}  // namespace menustest
