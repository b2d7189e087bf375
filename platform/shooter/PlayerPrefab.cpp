#include "platform/shooter/PlayerPrefab.h"

#include <cmath>
#include <string>

#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/shooter/AimRay.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/PlayerCamera.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/shooter/WeaponManager.h"

namespace shooter {

engine::SceneObject& PlayerPrefab::Build(engine::Scene& scene, engine::Vector3 position,
                                         engine::Quaternion rotation) {
    const engine::Vector3 forward = rotation * engine::Vector3::Forward();
    const float yaw = forward.x != 0.0f || forward.z != 0.0f
                          ? std::atan2(forward.x, forward.z) * engine::kDegreesPerRadian
                          : 0.0f;
    engine::SceneObject& player = scene.CreateObject(std::string(contract::tags::Player));
    player.SetTag(contract::tags::Player);
    player.GetTransform().SetPosition(position);
    player.GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));

    // The camera comes first: the weapons and the aim ray look through it from their wake.
    engine::SceneObject& camera = player.CreateChild(std::string(kCameraName));
    camera.SetTag(contract::tags::MainCamera);
    camera.GetTransform().SetLocalPosition(engine::Vector3(0.0f, kEyeHeight, 0.0f));
    camera.AddComponent<PlayerCamera>();

    player.AddComponent<engine::CapsuleCollider>([](engine::CapsuleCollider& capsule) {
        capsule.SetCenter(engine::Vector3(0.0f, 0.5f * kHeight, 0.0f));
        capsule.SetRadius(kRadius);
        capsule.SetHeight(kHeight);
    });
    // Kinematic: the controller moves it; bots' bullets and contacts still find it.
    player.AddComponent<engine::Rigidbody>([](engine::Rigidbody& body) {
        body.SetKinematic(true);
        body.SetUseGravity(false);
    });
    player.AddComponent<PlayerHealth>();
    const engine::Ref<engine::SceneObject> cameraRef(camera);
    player.AddComponent<FirstPersonController>([cameraRef](FirstPersonController& controller) {
        controller.cameraObject = cameraRef;
        controller.radius = kRadius;
        controller.height = kHeight;
    });
    player.AddComponent<WeaponManager>(
        [cameraRef](WeaponManager& weapons) { weapons.aimOrigin = cameraRef; });
    player.AddComponent<AimRay>([cameraRef](AimRay& aim) { aim.cameraObject = cameraRef; });
    return player;
}

}  // namespace shooter
