/*
 * Registers the turning step by name on waking, because the repeating call set up on start finds
 * it by that name.
 */
#include "game/menus/RotationCheck.h"

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Transform.h"

namespace game {

void RotationCheck::OnWake() {
    Expose("RotationCheckFun", &RotationCheck::RotationCheckFun);
}

void RotationCheck::OnStart() {
    CallRepeating("RotationCheckFun", kFirstSeconds, kEverySeconds);
}

void RotationCheck::RotationCheckFun() {
    // An object tilted 90 degrees about x has x = 0.707 here, so this call turns it by 0.707
    // degrees.
    const engine::Quaternion rotation = GetTransform().Rotation();
    GetTransform().Rotate({rotation.x, rotation.y, 0.0f}, engine::Space::Self);
}

}  // namespace game
