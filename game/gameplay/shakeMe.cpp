#include "game/gameplay/shakeMe.h"

#include "platform/engine/core/Random.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"

namespace game {
namespace {

// Each rotation component moves by up to this share of the intensity.
constexpr float kRotationShare = 0.2f;
// What is left of the intensity after the last step of a cycle: 0 but for float rounding, so
// a cycle is intensity / decay frames exactly (150 with the defaults).
constexpr float kSpent = 1.0e-6f;

}  // namespace

void shakeMe::OnStart() {
    Shake();
}

void shakeMe::Shake() {
    originPosition = GetTransform().Position();
    originRotation = GetTransform().Rotation();
    temp_shake_intensity = shake_intensity;
}

void shakeMe::OnUpdate() {
    if (temp_shake_intensity <= kSpent) {
        Shake();
        return;
    }
    const float i = temp_shake_intensity;
    engine::Random& random = GetRandom();
    GetTransform().SetPosition(originPosition + random.InsideUnitSphere() * i);
    engine::Quaternion rotation = originRotation;
    rotation.x += random.Range(-i, i) * kRotationShare;
    rotation.y += random.Range(-i, i) * kRotationShare;
    rotation.z += random.Range(-i, i) * kRotationShare;
    rotation.w += random.Range(-i, i) * kRotationShare;
    GetTransform().SetRotation(rotation.Normalized());
    temp_shake_intensity = i - shake_decay;
}

void Wheel::OnPhysicsStep() {
    GetTransform().Rotate(Axis * GetTime().FixedDeltaTime());
}

void RotateAlongZ::OnUpdate() {
    GetTransform().Rotate({0.0f, 0.0f, speed * GetTime().DeltaTime()});
}

void RotatScript::OnUpdate() {
    GetTransform().Rotate({0.0f, speed * GetTime().DeltaTime(), 0.0f});
}

}  // namespace game
