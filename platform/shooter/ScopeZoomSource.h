#pragma once

#include <functional>

#include "platform/engine/core/EngineSystem.h"

namespace engine {
class Engine;
}

namespace shooter {

// Where every gun takes its extra aiming zoom from when it initialises. The value is the
// game's (a static value it may change at any time), and the framework cannot include the
// game's headers, so the game hands over a provider once, at boot:
//   engine.Service<shooter::ScopeZoomSource>().SetProvider(
//       [] { return static_cast<float>(StaticValues::SniperScopeZoom); });
// Without a provider the zoom is kDefaultZoom. Each gun reads it once, when it is first
// drawn in a level, and keeps that value.
class ScopeZoomSource final : public engine::EngineSystem {
public:
    static constexpr float kDefaultZoom = 30.0f;

    explicit ScopeZoomSource(engine::Engine& engine);

    void SetProvider(std::function<float()> provider) { provider_ = std::move(provider); }
    float Read() const { return provider_ ? provider_() : kDefaultZoom; }

private:
    std::function<float()> provider_;
};

}  // namespace shooter
