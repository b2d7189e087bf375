#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "game/ads/QuorvelSDK.h"
#include "game/boot/SceneMap.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PrefKeys.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/adsdk/AdSettings.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace scenestest {

// The shipped game as far as the boot scene takes it (the ad manager kept, its SDK always
// ready and moving with the frames); a test then writes the mission's outcome and opens a
// scene the way the game does.
class ShippedGameTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        ads.Configure(adsdk::AdSettings::AlwaysReady());
        ads.LockToFrames();
        game::SetUpGame(engine);
        Prefs().SetString(game::PrefKeys::Npa, "0");
        Prefs().SetInt(game::PrefKeys::Gun(0), 1);
        engine.Scenes().LoadScene(game::SceneMap::kBoot);
        Frames(3);  // the SDK initialised, both formats loaded
        ASSERT_NE(game::QuorvelSDK::Instance(), nullptr);
        game::QuorvelSDK::Instance()->OnRewardAdReward.AddClosure(
            [this](const game::RewardDelivery&) { ++rewards; });
    }

    engine::PreferenceStore& Prefs() { return engine.Prefs(); }
    void Frame() {
        ads.AdvanceFrame(kFrame);
        engine.Step(kFrame);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    void PlayFor(double seconds) { Frames(static_cast<int>(seconds / static_cast<double>(kFrame) + 0.5)); }

    // Loads `index` and steps the frame in which it wakes.
    void Open(int index) {
        engine.Scenes().LoadScene(index);
        Frame();
        ASSERT_EQ(Active().BuildIndex(), index);
    }
    engine::Scene& Active() { return engine.Scenes().ActiveScene(); }
    engine::SceneObject& At(std::string_view path) {
        engine::SceneObject* object = Active().Find(path);
        if (object == nullptr) {
            throw std::runtime_error("no object " + std::string(path));
        }
        return *object;
    }
    bool Shown(std::string_view path) { return At(path).ActiveInHierarchy(); }
    std::string TextOf(std::string_view path) {
        return At(path).GetComponent<engine::Text>()->GetText();
    }
    engine::Button& ButtonAt(std::string_view path) {
        return *At(path).GetComponent<engine::Button>();
    }
    void Press(std::string_view path) { ButtonAt(path).Click(); }
    // The phone's back button, pressed and let go.
    void Back() {
        engine::Input& input = engine.Service<engine::Input>();
        input.FeedKeyDown(engine::KeyCode::Escape);
        Frame();
        input.FeedKeyUp(engine::KeyCode::Escape);
        Frame();
    }

    // Frames until the next reward is raised; false when none came.
    bool AwaitReward() {
        const int before = rewards;
        for (int i = 0; i < 120 && rewards == before; ++i) {
            Frame();
        }
        return rewards == before + 1;
    }

    // Frames until the SDK has its next rewarded ad (it reloads a second after a show) and no
    // other full-screen ad covers the screen: the shop's own interstitial may be up, and a
    // second ad never opens over one on screen.
    void AwaitAdReady() {
        auto ready = [this] {
            return ads.Sdk().IsRewardReady() && !ads.Sdk().FullScreenAdOnScreen();
        };
        for (int i = 0; i < 300 && !ready(); ++i) {
            Frame();
        }
        ASSERT_TRUE(ready());
    }

    int Coins() { return Prefs().GetInt(game::PrefKeys::Coins); }

    engine::Engine engine;
    adsdk::AdBridge& ads = engine.Service<adsdk::AdBridge>();
    int rewards = 0;
};

}  // namespace scenestest
