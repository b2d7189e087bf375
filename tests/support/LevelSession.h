#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/adsdk/AdBridge.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Math.h"

namespace engine {
class SceneObject;
}
namespace game {
class CustomUiManager;
}
namespace shooter {
class MatchManager;
}

namespace testsupport {

// The middle of the nearest live creature seen from `eye` (a ray reaches it before anything
// else), if any: where a player would look to shoot.
std::optional<engine::Vector3> NearestVisibleCreature(engine::Engine& engine, engine::Vector3 eye);

// A shipped level played headless as the game plays it: the game is set up, the boot scene
// runs (the ad manager comes with it, the SDK stand-in locked to the frames), then the
// level's scene is loaded and stepped until the framework has spawned the local player.
// Benchmarks and whole-mission tests start from here; what they do next is theirs.
class LevelSession {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    // The random seed every run of a session starts from, so a mission plays the same each
    // time.
    static constexpr std::uint64_t kRandomSeed = 7;

    // `difficulty`, when given, is stored as the player's setting before anything boots, so
    // the level's bots come in with it.
    explicit LevelSession(int level, std::uint64_t randomSeed = kRandomSeed,
                          std::string_view difficulty = {});
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // The level's match manager, local player and mission controller: null (or false) when
    // the level never got that far, which a test asserts on and a benchmark cannot survive.
    bool Started() const;
    shooter::MatchManager* Match() const { return match_; }
    engine::SceneObject& Player() const;
    game::CustomUiManager* Mission() const { return mission_; }

    // One frame; the SDK's network moves with it.
    void Frame();
    void Frames(int count);
    // As many frames as `seconds` of play take, rounded to the nearest frame.
    void PlayFor(double seconds);

    // The middle of the nearest live creature the player's camera can see, if any: where a
    // player would look to shoot.
    std::optional<engine::Vector3> VisibleCreature();
    // The same for any engine's local player, in a level reached some other way (a whole
    // game's journey through the menus).
    static std::optional<engine::Vector3> VisibleCreature(engine::Engine& running,
                                                          engine::SceneObject& player);

    // Adds creatures on the level's paths (every third an attacker, flyers on the flight
    // circle) until it holds `creatures`, and makes every creature undying, so a benchmark's
    // load stays the same for every frame.
    void AddUndyingCreatures(int creatures);

    int Level() const { return level_; }

    engine::Engine engine;
    adsdk::AdBridge& ads;

private:
    int level_;
    shooter::MatchManager* match_ = nullptr;
    game::CustomUiManager* mission_ = nullptr;
};

}  // namespace testsupport
