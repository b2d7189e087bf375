#pragma once

#include "platform/shooter/ShooterTargetMarker.h"

namespace game {

// Marks the root object of an enemy. The shooter framework's aim ray fires automatically only
// at objects that carry it (with the tag AI, on the enemy layer: shooter::contract); it knows
// the marker through the framework's own base class, since the framework never includes the
// game.
class Enemy final : public shooter::ShooterTargetMarker {
public:
    bool IsEnemy = true;
};

}  // namespace game
