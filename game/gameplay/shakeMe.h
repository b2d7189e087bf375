#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace game {

// Makes a prop jitter: each cycle starts at full intensity around where the prop stands and
// fades by a fixed step per frame (150 frames with the defaults), then starts again.
class shakeMe final : public engine::Component {
public:
    engine::Vector3 originPosition{};
    engine::Quaternion originRotation{};
    float shake_decay = 0.002f;
    float shake_intensity = 0.3f;
    float temp_shake_intensity = 0.0f;

    void OnStart() override;
    void OnUpdate() override;
    void Shake();
};

// Props that turn: Wheel about its own axes every physics step, RotateAlongZ about its
// forward axis and RotatScript about its up axis every frame, in degrees per second.
class Wheel final : public engine::Component {
public:
    engine::Vector3 Axis{1.0f, 1.0f, 1.0f};
    void OnPhysicsStep() override;
};

class RotateAlongZ final : public engine::Component {
public:
    float speed = 1.0f;
    void OnUpdate() override;
};

class RotatScript final : public engine::Component {
public:
    float speed = 1.0f;
    void OnUpdate() override;
};

}  // namespace game
