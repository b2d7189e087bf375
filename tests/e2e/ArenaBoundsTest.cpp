// Whole missions on the shaped arenas: the player, every creature and every bot stay inside
// the arena's border and on (or, flying, above) its ground from the first frame to the last.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/content/ArenaTable.h"
#include "game/content/LevelTable.h"
#include "game/gameplay/CustomUiManager.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/PlayerHealth.h"
#include "tests/support/ArenaBounds.h"
#include "tests/support/LevelSession.h"
#include "tests/support/TouchPlayer.h"

namespace {

constexpr int kMostSecondsOfPlay = 150;
constexpr int kFramesPerLook = 15;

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
        std::optional<std::string> outside;
        for (int frame = 0; frame < frames && level.Mission()->TotalKilled < killTarget && !outside;
             ++frame) {
            if (const auto target = level.VisibleCreature()) {
                touch.LookTowards(controller, *target);
            }
            level.Frame();
            if (frame % kFramesPerLook == 0) {
                outside = testsupport::ArenaBounds::FirstOutside(level.engine, arena);
            }
        }
        EXPECT_FALSE(outside.has_value()) << outside.value_or("");
    }
}

}  // namespace
