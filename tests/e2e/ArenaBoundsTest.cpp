// Whole missions on the shaped arenas: the player, every creature and every bot stay inside
// the arena's border and on (or, flying, above) its ground from the first frame to the last.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/content/ArenaTable.h"
#include "game/content/LevelTable.h"
#include "game/gameplay/CustomUiManager.h"
#include "game/gameplay/EnemyResponse.h"
#include "platform/engine/core/Transform.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/PlayerHealth.h"
#include "tests/support/LevelSession.h"
#include "tests/support/TouchPlayer.h"

namespace {

using engine::Vector3;

constexpr int kMostSecondsOfPlay = 150;
constexpr int kFramesPerLook = 15;
// Nobody sinks into the ground further than this (a foot's snap, a creature's pose).
constexpr float kMostBelowGround = 0.5f;

struct Outside {
    bool found = false;
    std::string who;
    Vector3 where;
};

void Check(const game::ArenaPlan& arena, const std::string& who, Vector3 at, Outside& outside) {
    const float ground = game::ArenaGround::HeightAt(arena.ground, at.x, at.z);
    const bool beyond = std::abs(at.x) > game::ArenaGround::kArenaHalf ||
                        std::abs(at.z) > game::ArenaGround::kArenaHalf;
    if (!outside.found && (beyond || at.y < ground - kMostBelowGround)) {
        outside = {true, who, at};
    }
}

TEST(ArenaBounds, InAWholeMissionOnEveryArenaNobodyLeavesItOrFallsThroughItsGround) {
    // A level of every map of both modes, with creatures, bots and attackers.
    for (const int levelNumber : {3, 8, 13, 18, 23, 28, 33, 38, 43, 48}) {
        SCOPED_TRACE("level " + std::to_string(levelNumber));
        testsupport::LevelSession level{levelNumber};
        ASSERT_TRUE(level.Started());
        const game::ArenaPlan& arena = game::ArenaTable::ForScene(levelNumber);
        // The player lives through the mission and hunts, so the fight goes everywhere.
        level.Player().GetComponent<shooter::PlayerHealth>()->health = 1.0e6f;
        testsupport::TouchPlayer touch{level.engine};
        EXPECT_TRUE(touch.HoldFire(true));
        touch.Walk(true);
        auto& controller = *level.Player().GetComponent<shooter::FirstPersonController>();
        const int killTarget = game::LevelTable::Of(levelNumber).killTarget;
        const auto frames = static_cast<int>(kMostSecondsOfPlay / testsupport::LevelSession::kFrame);
        Outside outside;
        for (int frame = 0; frame < frames && level.Mission()->TotalKilled < killTarget && !outside.found;
             ++frame) {
            if (const auto target = level.VisibleCreature()) {
                touch.LookTowards(controller, *target);
            }
            level.Frame();
            if (frame % kFramesPerLook != 0) {
                continue;
            }
            Check(arena, "the player", level.Player().GetTransform().Position(), outside);
            for (game::EnemyResponse* creature : level.engine.FindObjectsOfType<game::EnemyResponse>()) {
                Check(arena, creature->GetSceneObject().Name(), creature->GetTransform().Position(), outside);
            }
            for (shooter::BotHealth* bot : level.engine.FindObjectsOfType<shooter::BotHealth>()) {
                if (bot->health > 0.0f) {
                    Check(arena, bot->GetSceneObject().Name(), bot->GetTransform().Position(), outside);
                }
            }
        }
        EXPECT_FALSE(outside.found) << outside.who << " at " << outside.where.x << ", " << outside.where.y
                                    << ", " << outside.where.z;
    }
}

}  // namespace
