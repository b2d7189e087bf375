/*
 * On waking, turns off collisions between the ground's layer and the creatures' hit layer
 * throughout the physics world.
 */
#include "game/gameplay/GroundContacts.h"

#include "game/gameplay/CreaturePrefab.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace game {

void GroundContacts::OnWake() {
    GetEngine().Service<engine::PhysicsWorld>().SetLayersCollide(kGroundLayer, CreaturePrefab::kHitLayer, false);
}

}  // namespace game
