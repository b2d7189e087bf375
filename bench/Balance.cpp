// The balance report: every shipped level played headless on Easy, Medium and Hard by two
// scripted players, and a table per level of what happened.
//
//   hunter  turns onto the nearest creature he can see and holds the trigger down;
//   idle    stands where he spawned and never touches anything.
//
// Neither takes the revive: the first death or the clock running out ends the mission. The
// targets the designers tune against are printed with the figures: the hunter wins every
// level on Easy and Medium, his median time to the win is 30-70 % of the clock, he takes
// damage in at least 40 levels, on Hard he dies in at least 5, and the idle player dies by
// damage in every level with bots or attackers.
//
//   balance [--seed N] [--levels FIRST-LAST]
//   balance [--seed N] --trace LEVEL Easy|Medium|Hard hunter|idle   one run, a line a second

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/boot/SceneMap.h"
#include "game/content/LevelTable.h"
#include "game/gameplay/CustomUiManager.h"
#include "game/gameplay/EnemyResponse.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/shooter/BotAI.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/MatchSizeTable.h"
#include "platform/shooter/PersistentTouchButton.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/shooter/PlayerPrefab.h"
#include "platform/shooter/WeaponManager.h"
#include "tests/support/LevelSession.h"

namespace {

using engine::Vector3;

constexpr float kDegrees = 57.2957795f;
constexpr const char* kDifficulties[] = {"Easy", "Medium", "Hard"};

enum class Outcome { Won, Died, OutOfTime };

const char* Name(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won:
            return "won";
        case Outcome::Died:
            return "died";
        case Outcome::OutOfTime:
            return "clock";
    }
    return "?";
}

struct Result {
    Outcome outcome = Outcome::OutOfTime;
    double seconds = 0.0;  // from the mission's start to its end
    float damageTaken = 0.0f;
    int shots = 0;
    int hits = 0;
};

// The middle of the nearest live creature the camera can see.
std::optional<Vector3> VisibleCreature(engine::Engine& engine, Vector3 eye) {
    std::optional<Vector3> best;
    float bestDistance = std::numeric_limits<float>::max();
    auto& physics = engine.Service<engine::PhysicsWorld>();
    for (game::EnemyResponse* creature : engine.FindObjectsOfType<game::EnemyResponse>()) {
        if (creature->IsDead()) {
            continue;
        }
        const Vector3 target = creature->GetTransform().Position() + Vector3{0.0f, 1.1f, 0.0f};
        const auto hit = physics.Raycast(eye, target - eye);
        if (!hit || hit->object.Get() != &creature->GetSceneObject()) {
            continue;
        }
        if (hit->distance < bestDistance) {
            bestDistance = hit->distance;
            best = target;
        }
    }
    return best;
}

const char* ModeName(shooter::BotAI::Mode mode) {
    switch (mode) {
        case shooter::BotAI::Mode::Patrol:
            return "patrol";
        case shooter::BotAI::Mode::Hunt:
            return "hunt";
        case shooter::BotAI::Mode::Chase:
            return "chase";
        case shooter::BotAI::Mode::Attack:
            return "attack";
        case shooter::BotAI::Mode::Escort:
            return "escort";
    }
    return "?";
}

// One line a second for the player and each fighter of the match: where a designer looks
// when a level plays out other than the table says it should.
void Trace(engine::Engine& engine, double seconds, const shooter::PlayerHealth& health,
           engine::SceneObject& player) {
    const Vector3 at = player.GetTransform().Position();
    std::printf("  %5.1f s  player %3.0f hp at (%.0f, %.0f)\n", seconds,
                static_cast<double>(health.health), static_cast<double>(at.x),
                static_cast<double>(at.z));
    for (shooter::BotAI* bot : engine.FindObjectsOfType<shooter::BotAI>()) {
        const auto* botHealth = bot->GetComponent<shooter::BotHealth>();
        const Vector3 p = bot->GetTransform().Position();
        engine::SceneObject* target = bot->Target().Get();
        std::printf("           %-12s team %d %3.0f hp %-6s at (%.0f, %.0f) shots %d/%d%s%s\n",
                    bot->Name().c_str(), botHealth != nullptr ? botHealth->team : -1,
                    botHealth != nullptr ? static_cast<double>(botHealth->health) : 0.0,
                    ModeName(bot->CurrentMode()), static_cast<double>(p.x),
                    static_cast<double>(p.z), bot->ShotsHit(), bot->ShotsFired(),
                    target != nullptr ? " at " : "",
                    target != nullptr ? target->Name().c_str() : "");
    }
    for (game::EnemyResponse* creature : engine.FindObjectsOfType<game::EnemyResponse>()) {
        if (!creature->WillAttack || creature->IsDead()) {
            continue;
        }
        const Vector3 p = creature->GetTransform().Position();
        std::printf("           attacker %3d hp at (%.0f, %.0f) %4.0f m away%s\n", creature->Health,
                    static_cast<double>(p.x), static_cast<double>(p.z),
                    static_cast<double>(Vector3::Distance(p, at)),
                    creature->Walking ? ", walking" : "");
    }
}

// The figures in the README are this seed's; another seed shows whether a tuning holds or
// only fits one run.
std::uint64_t seed = testsupport::LevelSession::kRandomSeed;

Result Play(int level, const char* difficulty, bool hunter, bool trace = false) {
    testsupport::LevelSession session(level, seed, difficulty);
    Result result;
    if (!session.Started()) {
        std::fprintf(stderr, "level %d did not start\n", level);
        return result;
    }
    engine::Engine& engine = session.engine;
    game::CustomUiManager& mission = *session.Mission();
    engine::SceneObject& player = session.Player();
    auto* health = player.GetComponent<shooter::PlayerHealth>();
    auto* weapons = player.GetComponent<shooter::WeaponManager>();
    auto* controller = player.GetComponent<shooter::FirstPersonController>();
    engine::SceneObject* camera = player.FindChild(shooter::PlayerPrefab::kCameraName);
    health->Damaged.AddClosure(
        [&result](const shooter::DamageRecord& record) { result.damageTaken += record.amount; });
    weapons->ShotFired.AddClosure([&result](shooter::BulletOutcome outcome) {
        ++result.shots;
        result.hits += outcome == shooter::BulletOutcome::GameEnemy ||
                               outcome == shooter::BulletOutcome::Damageable
                           ? 1
                           : 0;
    });
    // The hunter's thumb rests on the fire button for the whole mission.
    if (hunter) {
        engine::SceneObject* button = engine.FindWithTag(shooter::contract::tags::FireButton);
        if (auto* fire = button != nullptr ? button->GetComponent<shooter::PersistentTouchButton>()
                                           : nullptr) {
            fire->Press();
        }
    }
    const double start = engine.GetTime().GameTime();
    const int clock = game::LevelTable::Of(level).countdownSeconds;
    // The clock runs out 5 seconds after its length; a little more covers the last tick.
    const double limit = clock + 6.0;
    for (;;) {
        const double now = engine.GetTime().GameTime() - start;
        if (engine.Prefs().GetInt(game::PrefKeys::PlayerWin) == 1) {
            result.outcome = Outcome::Won;
            break;
        }
        if (health->IsDead()) {
            result.outcome = Outcome::Died;
            break;
        }
        if (now > limit || mission.ClockTimer->GetText() == "00 : 00") {
            result.outcome = Outcome::OutOfTime;
            break;
        }
        if (hunter && camera != nullptr) {
            const Vector3 eye = camera->GetTransform().Position();
            if (const auto target = VisibleCreature(engine, eye)) {
                const Vector3 to = *target - eye;
                controller->SetLook(std::atan2(to.x, to.z) * kDegrees,
                                    -std::atan2(to.y, std::hypot(to.x, to.z)) * kDegrees);
            }
        }
        const double lastFrame = static_cast<double>(engine.GetTime().DeltaTime());
        if (trace && std::floor(now) != std::floor(now - lastFrame)) {
            Trace(engine, now, *health, player);
        }
        session.Frame();
    }
    result.seconds = engine.GetTime().GameTime() - start;
    return result;
}

bool HasFoes(int level) {
    return game::LevelTable::Of(level).attackers > 0 ||
           shooter::MatchSizeTable::PlayerCapacity(level) > 0;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

}  // namespace

int main(int argc, char** argv) {
    int first = 0;
    int last = game::GameSizes::kTotalLevels - 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--levels" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%d-%d", &first, &last) != 2 || first < 0 ||
                last >= game::GameSizes::kTotalLevels || first > last) {
                std::fprintf(stderr, "balance: --levels wants FIRST-LAST within 0-49\n");
                return 2;
            }
        } else if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--trace" && i + 3 < argc) {
            // One run, followed second by second.
            const int level = std::atoi(argv[++i]);
            const char* difficulty = argv[++i];
            const bool hunter = std::string_view(argv[++i]) == "hunter";
            const engine::Log::Sink previous =
                engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
            const Result r = Play(std::clamp(level, 0, game::GameSizes::kTotalLevels - 1),
                                  difficulty, hunter, true);
            engine::Log::SetSink(previous);
            std::printf("%s after %.1f s, damage %.0f, hits %d of %d shots\n", Name(r.outcome),
                        r.seconds, static_cast<double>(r.damageTaken), r.hits, r.shots);
            return 0;
        } else {
            std::fprintf(stderr,
                         "usage: balance [--seed N] [--levels FIRST-LAST] | [--seed N] --trace "
                         "LEVEL Easy|Medium|Hard hunter|idle\n");
            return 2;
        }
    }
    // The creatures and bots write a line for much of what they do.
    const engine::Log::Sink previous =
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});

    int hunterWinsEasyMedium = 0;
    int hunterRunsEasyMedium = 0;
    std::vector<double> winShares;
    int levelsHunterHurt = 0;
    int hardDeaths = 0;
    int levelsWithFoes = 0;
    int idleKilledWithFoes = 0;
    for (int level = first; level <= last; ++level) {
        const game::LevelPlan& plan = game::LevelTable::Of(level);
        std::printf(
            "\nLevel %d: target %d, clock %d s, %d creatures (%d attackers), %d bots in "
            "the match\n",
            level, plan.killTarget, plan.countdownSeconds, plan.Creatures(), plan.attackers,
            shooter::MatchSizeTable::PlayerCapacity(level));
        std::printf("  %-7s %-7s %-7s %8s %7s %6s %5s\n", "level", "player", "outcome", "time s",
                    "damage", "shots", "hits");
        bool hurt = false;
        bool idleKilled = true;  // on every difficulty
        for (const char* difficulty : kDifficulties) {
            for (const bool hunter : {true, false}) {
                const Result r = Play(level, difficulty, hunter);
                std::printf("  %-7s %-7s %-7s %8.1f %7.0f %6d %5d\n", difficulty,
                            hunter ? "hunter" : "idle", Name(r.outcome), r.seconds,
                            static_cast<double>(r.damageTaken), r.shots, r.hits);
                const bool easyOrMedium = std::string_view(difficulty) != "Hard";
                if (hunter) {
                    hurt = hurt || r.damageTaken > 0.0f;
                    if (easyOrMedium) {
                        ++hunterRunsEasyMedium;
                        hunterWinsEasyMedium += r.outcome == Outcome::Won ? 1 : 0;
                    }
                    if (r.outcome == Outcome::Won) {
                        winShares.push_back(r.seconds / (plan.countdownSeconds + 5.0));
                    }
                    hardDeaths += !easyOrMedium && r.outcome == Outcome::Died ? 1 : 0;
                } else {
                    idleKilled = idleKilled && r.outcome == Outcome::Died;
                }
            }
        }
        levelsHunterHurt += hurt ? 1 : 0;
        if (HasFoes(level)) {
            ++levelsWithFoes;
            idleKilledWithFoes += idleKilled ? 1 : 0;
        }
        std::fflush(stdout);
    }
    engine::Log::SetSink(previous);

    std::printf("\nSummary over levels %d-%d, seed %llu (targets in brackets)\n", first, last,
                static_cast<unsigned long long>(seed));
    std::printf("  hunter wins on Easy and Medium: %d of %d [all]\n", hunterWinsEasyMedium,
                hunterRunsEasyMedium);
    std::printf("  hunter's median time to the win: %.0f %% of the clock [30-70 %%]\n",
                100.0 * Median(winShares));
    std::printf("  levels where the hunter takes damage: %d [at least 40 of 50]\n",
                levelsHunterHurt);
    std::printf("  levels where the hunter dies on Hard: %d [at least 5]\n", hardDeaths);
    std::printf(
        "  levels with bots or attackers where the idle player dies on every difficulty: %d of %d "
        "[all]\n",
        idleKilledWithFoes, levelsWithFoes);
    return 0;
}
