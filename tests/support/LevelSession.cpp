/*
 * Boots the game headless, brings one level up to the point where its local player exists, and
 * then steps it frame by frame for the caller. The constructor does the whole start-up in a fixed
 * order and leaves the match and mission pointers null if the level has no scene, so Started() has
 * to hold before the player is used. Each step goes through Frame(), which keeps ads and engine on
 * the same clock. The creature helpers read or add to whatever the running engine holds at that
 * moment.
 */
#include "tests/support/LevelSession.h"

#include <cmath>
#include <limits>

#include "game/boot/SceneMap.h"
#include "game/gameplay/CreaturePrefab.h"
#include "game/gameplay/CustomUiManager.h"
#include "game/gameplay/EnemyResponse.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/paths/PathManager.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/PlayerPrefab.h"

namespace testsupport {

namespace {

engine::EngineConfig Seeded(std::uint64_t seed) {
    engine::EngineConfig config;
    config.randomSeed = seed;
    return config;
}

// The framework spawns the local player a frame or two after the level's scene wakes.
constexpr int kFramesToSpawn = 10;

}  // namespace

// The engine must be built before ads, which is a reference to a service inside it; the header's
// member order ensures that.
LevelSession::LevelSession(int level, std::uint64_t randomSeed, std::string_view difficulty)
    : engine(Seeded(randomSeed)), ads(engine.Service<adsdk::AdBridge>()), level_(level) {
    using game::SceneMap;
    // A phone held sideways; the touch controls are laid out for it.
    engine.Service<engine::Screen>().SetSize(1920, 1080);
    ads.LockToFrames();
    game::SetUpGame(engine);
    engine.Prefs().SetString(game::PrefKeys::Npa, "0");
    engine.Prefs().SetInt(game::PrefKeys::LevelSelected, level);
    if (!difficulty.empty()) {
        engine.Prefs().SetString(game::PrefKeys::Difficulty, difficulty);
    }
    // Preferences are written above this load so that the boot scene's first frame already runs
    // with them.
    engine.Scenes().LoadScene(SceneMap::kBoot);
    Frame();
    const auto scene = SceneMap::LevelScene(level);
    if (!scene) {
        return;
    }
    engine.Scenes().LoadScene(*scene);
    // Stops at the first frame that shows a local player and gives up after ten, so a level that
    // never spawns one ends with Started() false instead of hanging.
    for (int i = 0; i < kFramesToSpawn && (match_ == nullptr || !match_->LocalPlayer()); ++i) {
        Frame();
        match_ = engine.FindObjectOfType<shooter::MatchManager>();
    }
    mission_ = engine.FindObjectOfType<game::CustomUiManager>();
}

bool LevelSession::Started() const {
    return match_ != nullptr && match_->LocalPlayer() && mission_ != nullptr;
}

// Call only once Started() holds: neither the match nor the player is checked here.
engine::SceneObject& LevelSession::Player() const {
    return *match_->LocalPlayer();
}

void LevelSession::Frame() {
    ads.AdvanceFrame(kFrame);
    engine.Step(kFrame);
}

void LevelSession::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Frame();
    }
}

void LevelSession::PlayFor(double seconds) {
    // Rounds because kFrame as a float is slightly over 1/60: 0.5 seconds divides to just under
    // 30, which a plain cast would cut to 29 frames.
    Frames(static_cast<int>(std::lround(seconds / static_cast<double>(kFrame))));
}

std::optional<engine::Vector3> LevelSession::VisibleCreature() {
    return VisibleCreature(engine, Player());
}

std::optional<engine::Vector3> LevelSession::VisibleCreature(engine::Engine& running,
                                                             engine::SceneObject& player) {
    using engine::Vector3;
    const Vector3 eye =
        player.FindChild(shooter::PlayerPrefab::kCameraName)->GetTransform().Position();
    std::optional<Vector3> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (game::EnemyResponse* creature : running.FindObjectsOfType<game::EnemyResponse>()) {
        if (creature->IsDead()) {
            continue;
        }
        const Vector3 target = creature->GetTransform().Position() + Vector3{0.0f, 1.1f, 0.0f};
        const auto hit = running.Service<engine::PhysicsWorld>().Raycast(eye, target - eye);
        // The first thing the ray meets must be the creature's own object; a wall or another
        // creature in front rules it out.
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

void LevelSession::AddUndyingCreatures(int creatures) {
    engine::Scene& scene = engine.Scenes().ActiveScene();
    const auto paths = paths::PathManager::FindAll(engine);
    // Creatures already in the level count towards the total: with 4 present and 10 wanted, i runs
    // from 0 to 5, and numbers 0 and 3 attack. A level already holding enough gets none.
    int count = static_cast<int>(engine.FindObjectsOfType<game::EnemyResponse>().size());
    for (int i = 0; count < creatures; ++i, ++count) {
        // Wraps round the paths, so extras are spread evenly over them.
        paths::PathManager* path = paths[static_cast<std::size_t>(i) % paths.size()];
        game::CreatureSetup setup;
        setup.name = "Extra Raptor " + std::to_string(i);
        setup.path = path;
        setup.position = path->CollectWaypoints().positions.front();
        setup.willAttack = i % 3 == 0;
        setup.mover = path->GetSceneObject().Name() == "Flight" ? game::CreatureMover::Spline
                                                                : game::CreatureMover::NavMesh;
        setup.isFlying = setup.mover == game::CreatureMover::Spline;
        setup.health = 1 << 30;
        game::CreaturePrefab::Make(scene, setup);
    }
    // Covers the creatures the level brought itself. They can still be hurt, but 1 << 30 is over a
    // billion points and still fits an int.
    for (game::EnemyResponse* creature : engine.FindObjectsOfType<game::EnemyResponse>()) {
        creature->Health = 1 << 30;
    }
}

}  // namespace testsupport
