#pragma once

#include <string_view>

#include "platform/engine/core/Math.h"
#include "platform/shooter/GameContract.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace shooter {

// The complete local player, as the match spawns it: a root tagged Player and named after its
// tag, with a capsule collider on a kinematic body, PlayerHealth, FirstPersonController,
// WeaponManager and AimRay, and the camera child tagged and named MainCamera (a PlayerCamera)
// at eye height that both the weapons and the aim ray look through.
class PlayerPrefab {
public:
    static constexpr float kEyeHeight = 1.6f;
    static constexpr float kRadius = 0.4f;
    static constexpr float kHeight = 1.8f;
    // The camera child's name, by which tests and scripts find it below the player.
    static constexpr std::string_view kCameraName = contract::tags::MainCamera;

    // Only the yaw of `rotation` is kept: the player always spawns standing upright.
    static engine::SceneObject& Build(engine::Scene& scene, engine::Vector3 position,
                                      engine::Quaternion rotation = engine::Quaternion::Identity());
};

}  // namespace shooter
