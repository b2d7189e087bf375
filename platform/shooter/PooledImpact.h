#pragma once

#include "platform/engine/core/Component.h"

namespace shooter {

// A pooled impact effect (blood, dust, sparks): shown for `lifetime` seconds of game time
// each time the pool places it, then switched off so the pool can place it again.
class PooledImpact : public engine::Component {
public:
    float lifetime = 2.0f;

    void OnEnable() override { age_ = 0.0f; }
    void OnUpdate() override;

    float Age() const { return age_; }

private:
    float age_ = 0.0f;
};

}  // namespace shooter
