/*
 * Tests which sounds a creature makes when it is provoked and when it dies. Heard() works as a
 * drain: it returns the one-shot clips that have appeared among the listener's voices since the
 * last call, so the order of damage and Heard() calls matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "game/art/GameSound.h"
#include "game/art/SoundBank.h"
#include "game/gameplay/EnemyResponse.h"
#include "platform/engine/media/AudioListener.h"
#include "tests/game/gameplay/EnemyFixture.h"

namespace {

using gameplaytest::EnemyParts;

class EnemySounds : public gameplaytest::EnemyLevel {
protected:
    void SetUp() override { game::GameSound::Install(engine); }

    std::vector<std::string> Heard() {
        std::vector<std::string> names;
        for (const engine::AudioVoice& voice : listener.Voices()) {
            // Voices with a oneShot of 0 are skipped. A voice can still be listed on a later call,
            // and insert reports true only for an id not met before, so each is named once.
            if (voice.oneShot != 0 && seen.insert(voice.oneShot).second) {
                names.push_back(voice.clip->Name());
            }
        }
        return names;
    }
    static bool IsOneOf(const std::string& name, std::span<const std::string_view> names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    engine::AudioListener& listener = engine.Service<engine::AudioListener>();
    std::set<std::uint64_t> seen;
};

TEST_F(EnemySounds, ACreatureRoarsWhenFirstProvokedAndCriesWhenItDies) {
    Yard();
    const EnemyParts walker = Enemy({.name = "Walker", .isProvoked = true});
    const EnemyParts flyer = Enemy({.name = "Pteranodon",
                                    .position = {0, 6, 10},
                                    .mover = gameplaytest::EnemyMover::Spline,
                                    .isFlying = true});
    Step();
    EXPECT_TRUE(Heard().empty()) << "a creature on its path is quiet";

    // The walker's health goes from 100 to 50, then 40, then below zero. The first two hits are
    // wounds and only the third kills.
    walker.response->GetDamage(50);  // provoked by a wound: it runs, roaring
    std::vector<std::string> heard = Heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(IsOneOf(heard[0], game::sounds::Roars)) << heard[0];
    EXPECT_NE(heard[0], game::sounds::Roars[2]) << "the small voice is the flyers'";

    walker.response->GetDamage(10);  // it runs on, without a second roar
    EXPECT_TRUE(Heard().empty());

    walker.response->GetDamage(200);
    heard = Heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(IsOneOf(heard[0], game::sounds::DeathCries)) << heard[0];
    walker.response->GetDamage(200);
    EXPECT_TRUE(Heard().empty()) << "a creature dies once";

    // The flyer's cry is fixed, so the exact clip is compared instead of membership in the list.
    flyer.response->GetDamage(200);
    EXPECT_EQ(Heard(), std::vector<std::string>{std::string(game::sounds::DeathCries[1])});
}

}  // namespace
