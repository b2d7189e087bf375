/*
 * Follows the list of living fighters as they are enabled, hidden, killed and destroyed. The
 * fixture turns each entry into a short text with name, player mark and team, so one comparison
 * covers membership, details and order at once. The single test builds on itself: each step starts
 * from the list the previous one left.
 */
#include "platform/shooter/Combatants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchFixture.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/PlayerHealth.h"

namespace shootertest {
namespace {

using shooter::BotHealth;
using shooter::Combatants;
using shooter::PlayerHealth;

class CombatantsTest : public MatchTest {
protected:
    std::vector<std::string> Living() {
        std::vector<std::string> names;
        for (const Combatants::Fighter& f : engine.Service<Combatants>().Living()) {
            names.push_back(f.object->Name() + (f.isPlayer ? " player" : "") + " team " +
                            std::to_string(f.team));
        }
        return names;
    }
};

TEST_F(CombatantsTest, FightersComeInWhenEnabledAndGoWhenTheyDieAreHiddenOrDestroyed) {
    engine::SceneObject& player = engine.CreateObject("Player");
    player.AddComponent<PlayerHealth>();
    engine::SceneObject& ally = engine.CreateObject("Ally");
    ally.AddComponent<BotHealth>([](BotHealth& h) { h.team = 0; });
    engine::SceneObject& rival = engine.CreateObject("Rival");
    auto& rivalHealth = rival.AddComponent<BotHealth>([](BotHealth& h) { h.team = 1; });
    engine::SceneObject& late = engine.CreateObject("Late");
    // Hidden before its health is added, so it must be missing from the first list.
    late.SetActive(false);
    late.AddComponent<BotHealth>([](BotHealth& h) { h.team = 1; });
    EXPECT_EQ(Living(), (std::vector<std::string>{"Player player team 0", "Ally team 0",
                                                  "Rival team 1"}));

    // Late was created last but also enabled last, so it joins at the end, behind Rival.
    late.SetActive(true);
    ally.SetActive(false);
    EXPECT_EQ(Living(), (std::vector<std::string>{"Player player team 0", "Rival team 1",
                                                  "Late team 1"}));
    rivalHealth.DirectDamage(500.0f, "Rifle", {}, 0, false, 0, false);
    EXPECT_EQ(Living(), (std::vector<std::string>{"Player player team 0", "Late team 1"}))
        << "a dead bot leaves at once, before its object goes";
    engine.Destroy(late);
    // The list is read only after this frame, so nothing is claimed about the moment between
    // destroying and stepping.
    engine.Step(kFrame);
    player.GetComponent<PlayerHealth>()->ApplyDamage(500.0f, {}, {});
    // Ally is hidden, not dead, yet still does not count.
    EXPECT_EQ(Living(), std::vector<std::string>{});
}

}  // namespace
}  // namespace shootertest
