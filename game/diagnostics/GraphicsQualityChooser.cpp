/*
 * Applies a saved graphics level at wake-up, or works one out by timing frames. OnWake tries the
 * saved name first; if that yields no level and the renderer has a device, OnUpdate collects frame
 * times and passes the level they earn to Choose, which applies and saves it. After that
 * measuring_ is false and further updates return at once.
 */
#include "game/diagnostics/GraphicsQualityChooser.h"

#include <algorithm>
#include <string>

#include "game/state/PrefKeys.h"
#include "platform/engine/app/GraphicsQuality.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/render/Renderer.h"

namespace game {

bool GraphicsQualityChooser::ApplyStored(engine::Engine& engine) {
    const std::string stored = engine.Prefs().GetString(PrefKeys::GraphicsQuality);
    const auto level = engine::GraphicsQuality::FromName(stored);
    // A stored name that FromName cannot match counts as nothing stored, so OnWake goes on to
    // measure.
    if (!level) {
        return false;
    }
    engine.Service<engine::GraphicsQuality>().Set(*level);
    return true;
}

void GraphicsQualityChooser::Choose(engine::Engine& engine, int level) {
    // The clamp keeps the cast within 0 to 2: 7 becomes 2 and -1 becomes 0.
    const auto chosen = static_cast<engine::GraphicsQuality::Level>(std::clamp(level, 0, 2));
    engine.Service<engine::GraphicsQuality>().Set(chosen);
    engine.Prefs().SetString(PrefKeys::GraphicsQuality, std::string(engine::GraphicsQuality::Name(chosen)));
}

void GraphicsQualityChooser::OnWake() {
    engine::Engine& engine = GetEngine();
    if (ApplyStored(engine)) {
        return;
    }
    measuring_ = engine.Service<engine::render::Renderer>().HasDevice();
    if (measuring_) {
        // Set directly, not through Choose, so a run that ends mid-measurement stores nothing and
        // the next start measures again.
        engine.Service<engine::GraphicsQuality>().Set(engine::GraphicsQuality::Level::Medium);
        frames_.reserve(kMeasuredFrames);
    }
}

void GraphicsQualityChooser::OnUpdate() {
    if (!measuring_) {
        return;
    }
    if (++seen_ <= kSkippedFrames) {
        return;  // the first frames load and upload; they say nothing of the device
    }
    frames_.push_back(GetTime().UnscaledDeltaTime());
    if (static_cast<int>(frames_.size()) < kMeasuredFrames) {
        return;
    }
    measuring_ = false;
    // Only the element at index 30 of the 60 needs its sorted place. A median ignores a few long
    // hitches that would drag an average up.
    std::nth_element(frames_.begin(), frames_.begin() + kMeasuredFrames / 2, frames_.end());
    const float typical = frames_[kMeasuredFrames / 2];
    const auto level = engine::GraphicsQuality::ForFrameTime(typical);
    Choose(GetEngine(), static_cast<int>(level));
    engine::Log::Infof("Graphics quality {} from a typical frame of {:.1f} ms", engine::GraphicsQuality::Name(level),
                       typical * 1000.0f);
}

}  // namespace game
