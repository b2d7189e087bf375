#include "game/boot/FrameworkSettings.h"

#include <string>

#include "game/boot/SceneMap.h"
#include "game/state/StaticValues.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/NetworkWrapper.h"
#include "platform/shooter/ScopeZoomSource.h"

namespace game {

void FrameworkSettings::Apply(engine::Engine& engine) {
    engine.Service<shooter::NetworkWrapper>().SetAfterDisconnectScene(
        std::string(SceneMap::kResultsSceneName));
    // Read at each gun's first draw, so a change of the static value reaches later guns.
    engine.Service<shooter::ScopeZoomSource>().SetProvider(
        [] { return static_cast<float>(StaticValues::SniperScopeZoom); });
    // Creatures never touch each other: the walkers' crowd keeps them apart and a flyer keeps
    // to its flight path, and a big fight would otherwise spend its physics on creature
    // against creature. They still meet the player, the bots, the walls and the ground.
    const int creatures = shooter::contract::layers::Enemy;
    engine.Service<engine::PhysicsWorld>().SetLayersCollide(creatures, creatures, false);
}

}  // namespace game
