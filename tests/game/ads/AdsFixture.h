#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <utility>

#include "game/ads/QuorvelSDK.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/adsdk/AdShowSession.h"
#include "platform/adsdk/AdClock.h"
#include "platform/adsdk/ScriptedAdPresenter.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/MainThread.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"

namespace adstest {

// An engine with the SDK stand-in on its own worker thread and the ad manager in a scene.
// The worker calls back whenever it likes; the tests wait (in real time, bounded) until the
// expected callbacks were handed to the main thread, then step frames of a fixed length, so
// every game-time expectation is exact.
class AdsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    // Always ready, ads held on screen until the test ends them, no reload after a show
    // unless a test asks for it.
    static adsdk::AdSettings HeldAds(std::shared_ptr<adsdk::ScriptedAdPresenter> presenter) {
        adsdk::AdSettings settings = adsdk::AdSettings::AlwaysReady();
        settings.presenter = std::move(presenter);
        settings.autoReload = false;
        return settings;
    }

    void UseSdk(adsdk::AdSettings settings) {
        engine.Service<adsdk::AdBridge>().Configure(std::move(settings));
    }

    adsdk::AdSdk& Sdk() { return engine.Service<adsdk::AdBridge>().Sdk(); }

    game::QuorvelSDK& AddManager(float adTime = 30.0f, const char* name = "AdManager") {
        return engine.CreateObject(name).AddComponent<game::QuorvelSDK>(
            [adTime](game::QuorvelSDK& ads) { ads.adTime = adTime; });
    }

    // Waits until at least `count` callbacks wait for the main thread.
    static bool AwaitPosted(std::size_t count) {
        return AwaitTrue([count] { return engine::MainThread::PendingCount() >= count; });
    }

    // Waits for something the SDK's worker makes true (an ad became ready).
    static bool AwaitTrue(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // The ad the presenter holds on screen. The worker calls onShow and onAdImpression before
    // it hands the ad to the presenter, so this waits for the hand-over.
    static std::shared_ptr<adsdk::AdShowSession> OnScreen(
        const adsdk::ScriptedAdPresenter& presenter) {
        std::shared_ptr<adsdk::AdShowSession> session;
        const bool shown = AwaitTrue([&] {
            session = presenter.LastSession();
            return session != nullptr && !session->Ended();
        });
        if (!shown) {
            throw std::runtime_error("no ad reached the presenter");
        }
        return session;
    }

    // Posted callbacks, then one frame in which their handlers run.
    void DeliverPosted(std::size_t count) {
        ASSERT_TRUE(AwaitPosted(count)) << "the SDK never called back " << count << " times";
        engine.Step(kFrame);
    }

    // The manager woken, the SDK initialised and both formats loaded, with the log cleared.
    game::QuorvelSDK& ReadyManager(float adTime = 30.0f) {
        game::QuorvelSDK& ads = AddManager(adTime);
        DeliverPosted(1);  // init
        DeliverPosted(2);  // rewarded and interstitial loaded
        log.Clear();
        return ads;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(kFrame);
        }
    }

    engine::LogCapture log;
    engine::Engine engine;
};

}  // namespace adstest
