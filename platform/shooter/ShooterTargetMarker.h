#pragma once

#include "platform/engine/core/Component.h"

namespace shooter {

// Marks the object of a target that automatic fire may shoot at (a creature's own root,
// above its hit colliders). The game's `Enemy` marker derives from it (class Enemy : public
// shooter::ShooterTargetMarker) so the aim ray can recognise the game's enemies without
// including the game.
class ShooterTargetMarker : public engine::Component {};

}  // namespace shooter
