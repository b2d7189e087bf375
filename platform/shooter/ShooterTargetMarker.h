#pragma once

#include "platform/engine/core/Component.h"

namespace shooter {

// Marks the root object of a target that automatic fire may shoot at. The game's `Enemy`
// marker derives from it (class Enemy : public shooter::ShooterTargetMarker) so the aim ray
// can recognise the game's enemies without including the game; its presence on the root is
// what counts, as for the game's marker.
class ShooterTargetMarker : public engine::Component {};

}  // namespace shooter
