/*
 * Measures object positions against the arena's square and ground height and describes the first
 * offender as text. Player controllers are searched first, then creatures, then bots, all through
 * one shared check that relies on Outside. The search ends at the first hit, so one call names a
 * single offender even when several are out.
 */
#include "tests/support/ArenaBounds.h"

#include <cmath>

#include "game/gameplay/EnemyResponse.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/log/Format.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/FirstPersonController.h"

namespace testsupport {

bool ArenaBounds::Outside(const game::ArenaPlan& arena, engine::Vector3 at) {
    const float ground = game::ArenaGround::HeightAt(arena.ground, at.x, at.z);
    // The square is centred on the origin, and a position exactly on its edge still counts as
    // inside.
    const bool beyond = std::abs(at.x) > game::ArenaGround::kArenaHalf || std::abs(at.z) > game::ArenaGround::kArenaHalf;
    // Over ground at 2.0, a height of 1.5 passes and 1.4 fails; height has no upper limit, so
    // flyers pass.
    return beyond || at.y < ground - kMostBelowGround;
}

std::optional<std::string> ArenaBounds::FirstOutside(engine::Engine& engine, const game::ArenaPlan& arena) {
    const auto check = [&](const engine::SceneObject& who) -> std::optional<std::string> {
        const engine::Vector3 at = who.GetTransform().Position();
        if (Outside(arena, at)) {
            return engine::Format("{} at {:.2f}, {:.2f}, {:.2f}", who.Name(), at.x, at.y, at.z);
        }
        return std::nullopt;
    };
    for (shooter::FirstPersonController* player : engine.FindObjectsOfType<shooter::FirstPersonController>()) {
        if (auto out = check(player->GetSceneObject())) {
            return out;
        }
    }
    for (game::EnemyResponse* creature : engine.FindObjectsOfType<game::EnemyResponse>()) {
        if (auto out = check(creature->GetSceneObject())) {
            return out;
        }
    }
    for (shooter::BotHealth* bot : engine.FindObjectsOfType<shooter::BotHealth>()) {
        // Bots at zero health or less are skipped, while creatures above are checked with no
        // health condition.
        if (bot->health > 0.0f) {
            if (auto out = check(bot->GetSceneObject())) {
                return out;
            }
        }
    }
    return std::nullopt;
}

}  // namespace testsupport
