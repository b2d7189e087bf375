#pragma once

#include <memory>

#include "platform/adsdk/AdClock.h"
#include "platform/adsdk/AdSdk.h"
#include "platform/adsdk/AdSettings.h"
#include "platform/engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace adsdk {

// The engine-side bridge to the advertising SDK: the one SDK of the run, made on first use
// and shut down (its worker joined) with the engine, after every scene is gone. The runner
// and the tests pick how the SDK behaves with Configure() before the ad manager wakes.
//
//   engine.Service<adsdk::AdBridge>().Configure(adsdk::AdSettings::NoSdk());
class AdBridge final : public engine::EngineSystem {
public:
    explicit AdBridge(engine::Engine& engine);
    ~AdBridge() override;
    AdBridge(const AdBridge&) = delete;
    AdBridge& operator=(const AdBridge&) = delete;

    // Replaces the SDK by a fresh one with these settings; the old one is shut down first, so
    // none of its listeners is called afterwards.
    void Configure(AdSettings settings);
    // The SDK, made with the settings last configured (an always-ready SDK by default).
    AdSdk& Sdk();
    // The SDK if one was made; nullptr otherwise.
    AdSdk* Existing() const { return sdk_.get(); }

    // For a headless run with a fixed frame time: the SDK's "network" runs on a clock that
    // moves with the frames, and each frame waits until the SDK has done what fell due, so a
    // run is the same on every machine. Call before the ad manager wakes; it replaces the SDK
    // (keeping the configured behaviour) if one was made.
    void LockToFrames();
    // Moves the frame clock on by one frame and waits for the SDK; nothing without
    // LockToFrames.
    void AdvanceFrame(double seconds);

    // While a full-screen ad is on screen the game behind it is held still, as a phone
    // pauses an app behind a full-screen ad: no game time passes, sound stands still and
    // nothing is updated (see Engine::Step); only the ad goes on.
    bool HoldsGame() const override { return sdk_ && sdk_->FullScreenAdOnScreen(); }

private:
    AdSettings settings_;
    std::shared_ptr<ManualAdClock> frameClock_;
    std::unique_ptr<AdSdk> sdk_;
};

}  // namespace adsdk
