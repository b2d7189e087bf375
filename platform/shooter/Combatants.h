#pragma once

#include <vector>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Object.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace shooter {

class BotHealth;
class PlayerHealth;

// The living fighters of the match: every bot and player whose health takes part (enabled on
// an active object) and is not dead. A bot looking for someone to shoot asks here instead of
// searching the whole scene every frame. Healths enter when they are enabled and leave when
// they die or are disabled; the lists keep the order in which they entered. Reach it with
// engine.Service<shooter::Combatants>().
class Combatants final : public engine::EngineSystem {
public:
    struct Fighter {
        engine::Ref<engine::SceneObject> object;
        int team = 0;
        bool isPlayer = false;
    };

    explicit Combatants(engine::Engine& engine);

    void Enter(BotHealth& bot);
    void Enter(PlayerHealth& player);
    void Leave(const engine::SceneObject& object);

    // Every living fighter, bots and players alike. A fighter whose object is gone is
    // dropped here, so the list a caller gets holds only live objects.
    const std::vector<Fighter>& Living();
    std::size_t Count() const { return fighters_.size(); }

private:
    void Add(engine::SceneObject& object, int team, bool isPlayer);

    std::vector<Fighter> fighters_;
};

}  // namespace shooter
