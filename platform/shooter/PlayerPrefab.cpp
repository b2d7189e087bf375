#include "platform/shooter/PlayerPrefab.h"

#include <cmath>
#include <string>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/shooter/AimRay.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/GunView.h"
#include "platform/shooter/PlayerCamera.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/shooter/WeaponManager.h"

namespace shooter {
namespace {

engine::SceneObject* SceneCamera(const engine::Scene& scene) {
    engine::SceneObject* found = nullptr;
    scene.ForEachObject([&found](engine::SceneObject& object) {
        if (found == nullptr && !object.IsBeingDestroyed() &&
            object.CompareTag(contract::tags::MainCamera)) {
            found = &object;
        }
    });
    return found;
}

}  // namespace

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
    // A level has one main camera for its whole life: the one its builder made, or the one
    // the last player left behind, which this player takes; a new one only without either.
    engine::SceneObject* existing = SceneCamera(scene);
    engine::SceneObject& camera =
        existing != nullptr ? *existing : player.CreateChild(std::string(kCameraName));
    if (existing != nullptr) {
        camera.SetParent(&player, false);
    }
    camera.SetTag(contract::tags::MainCamera);
    camera.GetTransform().SetLocalPosition(engine::Vector3(0.0f, kEyeHeight, 0.0f));
    camera.GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    if (camera.GetComponent<PlayerCamera>() == nullptr) {
        camera.AddComponent<PlayerCamera>();
    }
    if (camera.GetComponent<GunView>() == nullptr) {
        camera.AddComponent<GunView>();
    }
    // The world is heard from the player's eyes.
    scene.GetEngine().Service<engine::AudioListener>().SetEars(engine::Ref<engine::SceneObject>(camera));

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
