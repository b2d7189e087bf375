#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"

namespace engine {
class Engine;
}

namespace shooter {

// Marks the object of a target that automatic fire may shoot at (a creature's own root,
// above its hit colliders). The game's `Enemy` marker derives from it (class Enemy : public
// shooter::ShooterTargetMarker) so the aim ray can recognise the game's enemies without
// including the game. While enabled it is listed in MarkedTargets, so the HUD's radar finds
// the targets without searching the scene; the game marks it down when the target dies.
class ShooterTargetMarker : public engine::Component {
public:
    // The part of the target that moves (a creature's body walks below its root); empty:
    // the marker's own object.
    engine::Ref<engine::SceneObject> body;

    // Where the target is now.
    engine::Vector3 Position() const;

    void OnEnable() override;
    void OnDisable() override;

    // The target is dead (its body may still lie there): the radar drops it.
    void MarkDown() { down_ = true; }
    bool IsDown() const { return down_; }

private:
    bool down_ = false;
};

// Every enabled target marker, in the order they were enabled. Reach it with
// engine.Service<shooter::MarkedTargets>().
class MarkedTargets final : public engine::EngineSystem {
public:
    explicit MarkedTargets(engine::Engine& engine);

    void Enter(ShooterTargetMarker& marker);
    void Leave(const ShooterTargetMarker& marker);

    // The markers that are not down, on objects not on their way out.
    const std::vector<engine::Ref<ShooterTargetMarker>>& Standing();

private:
    std::vector<engine::Ref<ShooterTargetMarker>> markers_;
    std::vector<engine::Ref<ShooterTargetMarker>> standing_;
};

}  // namespace shooter
