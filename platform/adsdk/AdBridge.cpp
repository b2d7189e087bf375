/*
 * Owns the run's advertising SDK and makes it lazily: Configure only stores settings, and the next
 * Sdk() call builds from them. LockToFrames puts a hand-driven clock into those settings, and
 * AdvanceFrame moves it.
 */
#include "platform/adsdk/AdBridge.h"

#include <chrono>
#include <utility>

#include "platform/engine/log/Log.h"

namespace adsdk {

AdBridge::AdBridge(engine::Engine& /*engine*/) {}

AdBridge::~AdBridge() {
    if (sdk_) {
        sdk_->Shutdown();
    }
}

void AdBridge::Configure(AdSettings settings) {
    if (sdk_) {
        sdk_->Shutdown();
        sdk_.reset();
    }
    settings_ = std::move(settings);
}

void AdBridge::LockToFrames() {
    frameClock_ = std::make_shared<ManualAdClock>();
    AdSettings settings = settings_;
    settings.clock = frameClock_;
    Configure(std::move(settings));
}

void AdBridge::AdvanceFrame(double seconds) {
    if (!frameClock_) {
        return;
    }
    // The clock moves even before an SDK exists, so one made later starts at the frame time
    // reached by then.
    frameClock_->Advance(seconds);
    if (sdk_ && !sdk_->WaitUntilIdle(std::chrono::seconds(5))) {
        engine::Log::Warning("AdBridge: the advertising SDK did not settle within 5 s");
    }
}

AdSdk& AdBridge::Sdk() {
    if (!sdk_) {
        sdk_ = std::make_unique<AdSdk>(settings_);
    }
    return *sdk_;
}

}  // namespace adsdk
