/*
 * Builds small fights out of a player, bots, a wall, a creature or a walkable floor, runs the
 * engine for some seconds and checks what the bots did. The Difficulty preference selects a bot's
 * profile when the bot is created, so it has to be set before the bot is made. The profile then
 * shows in sight, distance, aim and pace, which the tests read through the shot counters, the
 * target, the mode and the position. Bots get a navigation agent on request; the others stay where
 * they are put, which keeps distances fixed. Team 0 is the player's side and team 1 its rivals.
 */
#include "platform/shooter/BotAI.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavMeshGeometry.h"
#include "platform/engine/nav/NavMeshSurface.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/BotProfile.h"
#include "platform/shooter/IEnemyDamageReceiver.h"
#include "platform/shooter/PlayerHealth.h"

namespace shootertest {
namespace {

using shooter::BotAI;
using shooter::BotHealth;
using shooter::BotProfile;
using shooter::PlayerHealth;

// Stands in for one of the game's creatures: records every GetDamage amount.
class FakeCreature : public engine::Component, public shooter::IEnemyDamageReceiver {
public:
    // One entry per call, so the size is the number of hits the creature took.
    std::vector<int> damage;
    void GetDamage(int amount) override { damage.push_back(amount); }
};

// The player and the bots get the same capsule, raised by 1 because an object's position is at its
// feet.
void AddBody(engine::SceneObject& object) {
    object.AddComponent<engine::CapsuleCollider>([](engine::CapsuleCollider& capsule) {
        capsule.SetCenter({0.0f, 1.0f, 0.0f});
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
    });
}

// A player who stands still and cannot die, so the fight lasts as long as the test.
PlayerHealth& StandingPlayer(engine::Engine& engine, engine::Vector3 at) {
    engine::SceneObject& player = engine.CreateObject("Player");
    player.SetTag("Player");
    player.GetTransform().SetPosition(at);
    AddBody(player);
    // Near a million a float still resolves steps of 0.0625, so taking off 5 per hit stays exact
    // and the lost health can be turned back into a number of hits.
    return player.AddComponent<PlayerHealth>([](PlayerHealth& h) { h.health = 1.0e6f; });
}

// Set the Difficulty preference before calling this, since the profile is fixed on creation. The
// rifle's 5.0 is the damage of one hit, which later tests use to reconcile hits with lost health.
// Without walking there is no NavMeshAgent and the bot keeps its place.
BotAI& Bot(engine::Engine& engine, int team, engine::Vector3 at, bool walking = false) {
    engine::SceneObject& bot = engine.CreateObject(team == 0 ? "Ally Bot" : "Enemy Bot");
    bot.GetTransform().SetPosition(at);
    AddBody(bot);
    if (walking) {
        bot.AddComponent<engine::NavMeshAgent>();
    }
    bot.AddComponent<BotHealth>([team](BotHealth& h) {
        h.team = team;
        h.health = 1.0e6f;
    });
    return bot.AddComponent<BotAI>([](BotAI& ai) { ai.weapons = {{"Rifle", 5.0f, 0.3f, 60.0f}}; });
}

// The match is case sensitive: "hard" is not "Hard" and falls back to the same profile as "Easy".
// No frame is stepped, so the profile must be ready as soon as the component has been added.
TEST(BotProfileTest, DifficultySetsBehaviourAndAccuracy) {
    const struct {
        const char* difficulty;
        BotProfile::Behaviour behaviour;
        BotProfile::Accuracy accuracy;
    } cases[] = {
        {"Hard", BotProfile::Behaviour::Aggressive, BotProfile::Accuracy::Professional},
        {"Medium", BotProfile::Behaviour::Passive, BotProfile::Accuracy::Casual},
        {"Easy", BotProfile::Behaviour::Protective, BotProfile::Accuracy::Novice},
        {"", BotProfile::Behaviour::Protective, BotProfile::Accuracy::Novice},
        {"hard", BotProfile::Behaviour::Protective, BotProfile::Accuracy::Novice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        engine::Engine engine;
        engine.Prefs().SetString("Difficulty", c.difficulty);
        const BotAI& ai = Bot(engine, 1, {});
        EXPECT_EQ(ai.Profile().behaviour, c.behaviour);
        EXPECT_EQ(ai.Profile().accuracy, c.accuracy);
    }
}

// Sight, distance kept and spread are strictly ordered over the three levels. Speed, reaction and
// fire interval are compared between Hard and Easy alone, so Medium may equal either of them
// there.
TEST(BotProfileTest, HarderProfilesSeeFurtherReactFasterAndScatterLess) {
    const BotProfile hard = BotProfile::FromDifficulty("Hard");
    const BotProfile medium = BotProfile::FromDifficulty("Medium");
    const BotProfile easy = BotProfile::FromDifficulty("Easy");
    EXPECT_GT(hard.sightRange, medium.sightRange);
    EXPECT_GT(medium.sightRange, easy.sightRange);
    EXPECT_LT(hard.keepDistance, medium.keepDistance);
    EXPECT_LT(medium.keepDistance, easy.keepDistance);
    EXPECT_GT(hard.moveSpeed, easy.moveSpeed);
    EXPECT_LT(hard.spreadDegrees, medium.spreadDegrees);
    EXPECT_LT(medium.spreadDegrees, easy.spreadDegrees);
    EXPECT_LT(hard.reactionSeconds, easy.reactionSeconds);
    EXPECT_LT(hard.fireIntervalScale, easy.fireIntervalScale);
}

TEST(BotProfileTest, DifficultyIsReadWhenTheBotIsCreated) {
    engine::Engine engine;
    engine.Prefs().SetString("Difficulty", "Hard");
    const BotAI& first = Bot(engine, 1, {});
    engine.Prefs().SetString("Difficulty", "Easy");
    // Gives the first bot two frames in which it could pick up the new value. It must stay
    // Aggressive, while a bot made afterwards in the same engine is Protective.
    engine.StepFrames(2);
    EXPECT_EQ(first.Profile().behaviour, BotProfile::Behaviour::Aggressive);
    EXPECT_EQ(Bot(engine, 1, {20.0f, 0.0f, 0.0f}).Profile().behaviour,
              BotProfile::Behaviour::Protective);
}

struct FightResult {
    int fired = 0;
    int hit = 0;
    float damageTaken = 0.0f;
};

// The same seeded fight: one bot 12 metres from a standing player, 20 seconds.
FightResult Fight(const char* difficulty) {
    // With one seed and a fixed step, 1200 steps for the 20 seconds, two fights differ in nothing
    // but the difficulty.
    engine::EngineConfig config;
    config.randomSeed = 1234;
    engine::Engine engine(std::move(config));
    engine.Prefs().SetString("Difficulty", difficulty);
    PlayerHealth& player = StandingPlayer(engine, {0.0f, 0.0f, 12.0f});
    const float startHealth = player.health;
    BotAI& bot = Bot(engine, 1, {});
    engine.RunFor(20.0, 1.0f / 60.0f);
    // The numbers are copied out here because the bot and the player go away with the local
    // engine.
    return {bot.ShotsFired(), bot.ShotsHit(), startHealth - player.health};
}

TEST(BotAIFightTest, AHardBotHitsAStandingPlayerMoreOftenThanAnEasyOne) {
    const FightResult hard = Fight("Hard");
    const FightResult easy = Fight("Easy");
    // Both counts are divisors below, so the test stops here if a bot did not shoot.
    ASSERT_GT(hard.fired, 0);
    ASSERT_GT(easy.fired, 0);
    EXPECT_GT(hard.hit, easy.hit);
    // Compares hit rates and not just hits, as the harder bot may also fire more often. The casts
    // avoid integer division, which would turn a rate below one into 0.
    EXPECT_GT(static_cast<float>(hard.hit) / static_cast<float>(hard.fired),
              static_cast<float>(easy.hit) / static_cast<float>(easy.fired));
    EXPECT_GT(hard.damageTaken, easy.damageTaken);
    // The player is the one thing there to hit, so 5 damage for each counted hit must account for
    // the whole loss.
    EXPECT_FLOAT_EQ(hard.damageTaken, 5.0f * static_cast<float>(hard.hit));
}

class BotAITest : public MatchTest {};

// The wall stands halfway on the line between the two. A Hard bot does shoot at 12 m in the open,
// as the fight above shows, so it is the wall and not the range that keeps the shots at zero. Hunt
// without a target means that the bot knows of an enemy it cannot see.
TEST_F(BotAITest, AWallHidesThePlayer) {
    StandingPlayer(engine, {0.0f, 0.0f, 12.0f});
    engine::SceneObject& wall = engine.CreateObject("Wall");
    wall.GetTransform().SetPosition({0.0f, 1.0f, 6.0f});
    wall.AddComponent<engine::BoxCollider>([](engine::BoxCollider& box) {
        box.SetSize({6.0f, 4.0f, 0.5f});
    });
    engine.Prefs().SetString("Difficulty", "Hard");
    BotAI& bot = Bot(engine, 1, {});
    RunFor(5.0);
    EXPECT_EQ(bot.ShotsFired(), 0);
    EXPECT_FALSE(bot.Target());
    EXPECT_EQ(bot.CurrentMode(), BotAI::Mode::Hunt) << "it knows where to look, not that it can shoot";
}

// The enemy bot is 10 m from the player and about 10.4 m from the ally. The ally's health must be
// untouched to the last point, so even a stray hit on it would fail the test.
TEST_F(BotAITest, BotsShootTheOtherTeamOnly) {
    engine.Prefs().SetString("Difficulty", "Hard");
    PlayerHealth& player = StandingPlayer(engine, {0.0f, 0.0f, 10.0f});
    BotAI& ally = Bot(engine, 0, {3.0f, 0.0f, 10.0f});
    BotAI& enemy = Bot(engine, 1, {0.0f, 0.0f, 0.0f});
    RunFor(3.0);
    EXPECT_GT(enemy.ShotsHit(), 0);
    ASSERT_TRUE(enemy.Target());
    EXPECT_EQ(ally.Target().Get(), &enemy.GetSceneObject());
    EXPECT_GT(ally.ShotsHit(), 0);
    EXPECT_LT(player.health, 1.0e6f);
    EXPECT_LT(enemy.GetComponent<BotHealth>()->health, 1.0e6f);
    EXPECT_FLOAT_EQ(ally.GetComponent<BotHealth>()->health, 1.0e6f)
        << "the enemy turns on its nearest enemy, the player, not the ally";
    EXPECT_EQ(enemy.CurrentMode(), BotAI::Mode::Attack);
}

// The box reaches from x = 0.3 to 0.8 at z = 5, so a shot must stray by about 3.4 degrees to touch
// it. Easy scatters widely enough for that within 20 seconds, while other shots still reach the
// player.
TEST_F(BotAITest, AStrayShotIntoACreatureDealsTheCreaturesDamageAsThePlayersBulletsDo) {
    engine.Prefs().SetString("Difficulty", "Easy");  // wide scatter: shots stray
    PlayerHealth& player = StandingPlayer(engine, {0.0f, 0.0f, 10.0f});
    // A creature a hand beside the bot's line of fire, halfway there.
    engine::SceneObject& creature = engine.CreateObject("Raptor");
    creature.SetTag("AI");
    creature.GetTransform().SetPosition({0.55f, 1.3f, 5.0f});
    creature.AddComponent<engine::BoxCollider>([](engine::BoxCollider& box) {
        box.SetSize({0.5f, 0.5f, 0.5f});
    });
    auto& enemy = creature.AddComponent<FakeCreature>();
    BotAI& bot = Bot(engine, 1, {});
    RunFor(20.0);
    ASSERT_GT(bot.ShotsFired(), 0);
    ASSERT_FALSE(enemy.damage.empty()) << "no shot strayed into the creature";
    // A creature takes a fixed 200 per hit, whatever the damage of the bot's own weapon.
    for (int amount : enemy.damage) {
        EXPECT_EQ(amount, 200);
    }
    EXPECT_LT(player.health, 1.0e6f) << "the rest still reach the player";
    // Hits on the creature and on the player must add up to the bot's counter. The player's share
    // comes from the lost health: 35 points gone are 7 hits. Rounding absorbs float error in the
    // division.
    EXPECT_EQ(bot.ShotsHit(), static_cast<int>(enemy.damage.size()) +
                                  static_cast<int>(std::lround((1.0e6f - player.health) / 5.0f)));
}

// The bot has no agent and cannot close in, so the 40 m hold for the whole run.
TEST_F(BotAITest, ABotOutOfSightRangeDoesNotEngage) {
    engine.Prefs().SetString("Difficulty", "Easy");  // protective: short sight
    StandingPlayer(engine, {0.0f, 0.0f, 40.0f});
    BotAI& bot = Bot(engine, 1, {});
    RunFor(3.0);
    EXPECT_EQ(bot.ShotsFired(), 0);
    EXPECT_FALSE(bot.Target());
}

// A 60 metre square of open floor for the bots to walk on.
class BotOnFloorTest : public MatchTest {
protected:
    // The mesh is built once for the suite and shared, as it depends on nothing that a test
    // changes.
    static void SetUpTestSuite() {
        engine::NavMeshGeometry floor;
        floor.AddQuad(-30.0f, -30.0f, 30.0f, 30.0f, 0.0f);
        mesh = engine::NavMeshBuilder::Build(floor);
    }
    // Lets go of the mesh when the suite ends instead of at program exit.
    static void TearDownTestSuite() { mesh.reset(); }

    void SetUp() override {
        // Stops a test at once if the build gave no mesh, instead of letting it fail later with
        // bots that do not move.
        ASSERT_NE(mesh, nullptr);
        engine.CreateObject("NavMesh").AddComponent<engine::NavMeshSurface>(
            [](engine::NavMeshSurface& surface) { surface.SetMesh(mesh); });
    }

    // Sets the preference first, because the bot reads it while it is being created.
    BotAI& WalkingBot(const char* difficulty, engine::Vector3 at) {
        engine.Prefs().SetString("Difficulty", difficulty);
        return Bot(engine, 1, at, true);
    }

    // Distance on the ground plane. Height is left out, so a small vertical offset of a bot on the
    // mesh does not count.
    static float Flat(engine::Vector3 a, engine::Vector3 b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }

    static inline std::shared_ptr<engine::NavMesh> mesh;
};

// Nobody else is in the scene, so patrolling is all there is to do. The position is checked once a
// second, which also catches a bot that strays and comes back before the end. One metre of slack
// is allowed beyond the patrol radius.
TEST_F(BotOnFloorTest, ALoneBotPatrolsAroundItsPost) {
    const engine::Vector3 post{2.0f, 0.0f, -3.0f};
    BotAI& bot = WalkingBot("Hard", post);
    float farthest = 0.0f;
    for (int second = 0; second < 12; ++second) {
        RunFor(1.0);
        farthest = std::max(farthest, Flat(bot.GetTransform().Position(), post));
        ASSERT_LE(Flat(bot.GetTransform().Position(), post), bot.Profile().patrolRadius + 1.0f);
    }
    EXPECT_GT(farthest, 1.0f) << "the bot never left its post";
    EXPECT_EQ(bot.CurrentMode(), BotAI::Mode::Patrol);
}

// Both bots start about 19 m from the player, mirrored in x, so a difference at the end comes from
// their profiles. They are on the same team and do not fight each other. Each may stop up to 2 m
// beyond the distance its profile keeps.
TEST_F(BotOnFloorTest, EveryDifficultyClosesInAndShootsTheHarderTheCloser) {
    const engine::Vector3 player{0.0f, 0.0f, 18.0f};
    StandingPlayer(engine, player);
    BotAI& hunter = WalkingBot("Hard", {-6.0f, 0.0f, 0.0f});
    BotAI& careful = WalkingBot("Easy", {6.0f, 0.0f, 0.0f});
    RunFor(8.0);
    EXPECT_LE(Flat(hunter.GetTransform().Position(), player), hunter.Profile().keepDistance + 2.0f);
    EXPECT_LE(Flat(careful.GetTransform().Position(), player), careful.Profile().keepDistance + 2.0f);
    EXPECT_GT(Flat(careful.GetTransform().Position(), player),
              Flat(hunter.GetTransform().Position(), player));
    EXPECT_GT(hunter.ShotsFired(), 0);
    EXPECT_GT(careful.ShotsFired(), 0);
}

TEST_F(BotOnFloorTest, OnEveryDifficultyABotHuntsDownAnEnemyOutOfSight) {
    for (const char* difficulty : {"Easy", "Medium", "Hard"}) {
        SCOPED_TRACE(difficulty);
        // A new engine for each level keeps the bots of earlier rounds out of the fight. It needs
        // its own surface, because SetUp gave one to the fixture's engine alone.
        engine::Engine fresh;
        fresh.CreateObject("NavMesh").AddComponent<engine::NavMeshSurface>(
            [](engine::NavMeshSurface& surface) { surface.SetMesh(mesh); });
        PlayerHealth& player = StandingPlayer(fresh, {20.0f, 0.0f, 25.0f});
        fresh.Prefs().SetString("Difficulty", difficulty);
        BotAI& bot = Bot(fresh, 1, {-20.0f, 0.0f, -25.0f}, true);
        // Two seconds are too short to cross the 64 m, hypot(40, 50), so the bot must be hunting
        // without having fired. The 25 seconds after that are for the approach and the fight.
        fresh.RunFor(2.0, kFrame);
        EXPECT_EQ(bot.CurrentMode(), BotAI::Mode::Hunt) << "64 m away: out of every sight";
        EXPECT_EQ(bot.ShotsFired(), 0);
        fresh.RunFor(25.0, kFrame);
        EXPECT_GT(bot.ShotsHit(), 0) << "it came close enough to fight";
        EXPECT_LT(player.health, 1.0e6f);
    }
}

TEST_F(BotOnFloorTest, AnAllyWithNobodyInSightKeepsBesideItsPlayerOutOfTheLineOfFire) {
    const engine::Vector3 player{0.0f, 0.0f, -10.0f};
    StandingPlayer(engine, player);
    engine.Prefs().SetString("Difficulty", "Medium");
    BotAI& ally = Bot(engine, 0, {20.0f, 0.0f, 20.0f}, true);
    RunFor(15.0);
    EXPECT_EQ(ally.CurrentMode(), BotAI::Mode::Escort);
    const engine::Vector3 at = ally.GetTransform().Position();
    // The post lies escortDistance to the side and 2 m back, so its distance is the hypotenuse of
    // the two; a side distance of 3 would give about 3.6. The ally starts about 36 m away and must
    // have walked there.
    EXPECT_NEAR(Flat(at, player), std::hypot(ally.escortDistance, 2.0f), 2.5f)
        << "at its post beside the player, not off hunting";
    // The player has not turned and faces +z, so a smaller z is behind him.
    EXPECT_LT(at.z, player.z) << "never in front of the player";
    EXPECT_EQ(ally.ShotsFired(), 0);
}

// The nearer bot is passed over, so distance alone does not choose the target. Both candidates are
// on the -z side, behind a rival that has not turned yet, so it must also notice enemies at its
// back. Nobody has an agent, which keeps the distances as placed.
TEST_F(BotAITest, ARivalSeeingThePlayerAndANearerBotShootsThePlayer) {
    // Both in sight and standing still: the player 16 m off, his team's bot 8.5 m.
    engine.Prefs().SetString("Difficulty", "Hard");
    PlayerHealth& player = StandingPlayer(engine, {0.0f, 0.0f, -12.0f});
    Bot(engine, 0, {3.0f, 0.0f, -4.0f});
    BotAI& rival = Bot(engine, 1, {0.0f, 0.0f, 4.0f});
    RunFor(3.0);
    ASSERT_TRUE(rival.Target());
    EXPECT_EQ(rival.Target().Get(), &player.GetSceneObject());
    EXPECT_LT(player.health, 1.0e6f);
}

}  // namespace
}  // namespace shootertest
