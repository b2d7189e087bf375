/*
 * Keeps fighters in one flat vector, matched by object address: both Enter overloads funnel into
 * Add, Leave erases by the same match, and Living prunes gone objects before handing the vector
 * out.
 */
#include "platform/shooter/Combatants.h"

#include <algorithm>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/PlayerHealth.h"

namespace shooter {

Combatants::Combatants(engine::Engine& /*engine*/) {}

void Combatants::Enter(BotHealth& bot) {
    Add(bot.GetSceneObject(), bot.team, false);
}

void Combatants::Enter(PlayerHealth& player) {
    Add(player.GetSceneObject(), player.team, true);
}

void Combatants::Add(engine::SceneObject& object, int team, bool isPlayer) {
    // An object that enters again keeps its place and has its team refreshed, so it is never
    // listed twice.
    for (Fighter& fighter : fighters_) {
        if (fighter.object.Get() == &object) {
            fighter.team = team;
            return;
        }
    }
    fighters_.push_back({engine::Ref<engine::SceneObject>(object), team, isPlayer});
}

void Combatants::Leave(const engine::SceneObject& object) {
    std::erase_if(fighters_, [&object](const Fighter& f) { return f.object.Get() == &object; });
}

const std::vector<Combatants::Fighter>& Combatants::Living() {
    std::erase_if(fighters_, [](const Fighter& f) {
        const engine::SceneObject* object = f.object.Get();
        return object == nullptr || object->IsBeingDestroyed();
    });
    // A reference, not a copy: a later Enter, Leave or Living can move the elements a caller is
    // still walking.
    return fighters_;
}

}  // namespace shooter
