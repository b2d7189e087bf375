#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/shooter/IKillReceiver.h"
#include "platform/shooter/IPlayerDeathReceiver.h"

namespace shootertest {

// Stands in for the game's mission controller on the object tagged "CustomUI": it records
// every call and can look at the world at the moment of each call.
class FakeMissionController : public engine::Component,
                              public shooter::IKillReceiver,
                              public shooter::IPlayerDeathReceiver {
public:
    std::vector<std::string> calls;
    std::function<void(const std::string&)> onCall;

    void NexKill() override { Record("NexKill"); }
    void GameOver() override { Record("GameOver"); }

private:
    void Record(const std::string& call) {
        calls.push_back(call);
        if (onCall) {
            onCall(call);
        }
    }
};

// A headless engine with an in-memory store and the frame the tests step with.
class MatchTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::Engine engine;

    FakeMissionController& AddMissionController() {
        engine::SceneObject& ui = engine.CreateObject("CustomUI");
        ui.SetTag("CustomUI");
        return ui.AddComponent<FakeMissionController>();
    }

    void RunFor(double seconds) { engine.RunFor(seconds, kFrame); }
};

}  // namespace shootertest
