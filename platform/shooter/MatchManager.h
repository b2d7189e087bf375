#pragma once

#include <functional>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace shooter {

// The level's match: an offline two-team match sized from the stored LevelSelected. When it wakes
// it hides the banner first, then sets the match up ("Loading: " and the level, the level's
// player capacity, the room opened, the sound settings applied; they govern the level only,
// and the audio output goes back to what it was when the match goes). On the frame after its
// start (so the level's objects have switched on their spawn point) it spawns the local
// player at the level's active spawn point and the bots: every free first-team slot, then
// two passes for the second team, each adding one to the running count and spawning only
// while the count is at most the level's table entry.
class MatchManager : public engine::Component {
public:
    enum class State { Setup, Playing, Ended };

    // Makes the local player at a position: the framework's player controller, or the
    // game's. It must carry a PlayerHealth (the default is PlayerPrefab's full player).
    using PlayerFactory =
        std::function<engine::SceneObject&(engine::Scene&, engine::Vector3, engine::Quaternion)>;
    // Makes a bot of `team` at a position; it must carry BotHealth (with the team) and BotAI.
    using BotFactory = std::function<engine::SceneObject&(engine::Scene&, int team, engine::Vector3,
                                                          engine::Quaternion)>;

    // Editor fields.
    // The level's spawn point is the first of these that is active; the level's objects
    // switch on the one of the level being played.
    std::vector<engine::Ref<engine::SceneObject>> playerSpawnPoints;
    std::vector<engine::Ref<engine::SceneObject>> firstTeamSpawnPoints;
    std::vector<engine::Ref<engine::SceneObject>> secondTeamSpawnPoints;
    float respawnDelay = 5.0f;       // seconds of game time
    bool respawnAfterDeath = false;  // the game revives through Respawn instead
    PlayerFactory playerFactory;     // empty: DefaultPlayer
    BotFactory botFactory;           // empty: DefaultBot

    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;

    // The local player's object; empty while it is dead or not spawned yet.
    engine::Ref<engine::SceneObject> LocalPlayer() const;
    // Spawns the local player again after `delay` seconds (a negative delay means
    // respawnDelay). A living player is left as it is.
    void Respawn(float delay = -1.0f);

    State GetState() const { return state_; }
    // The pause menu's rule: only a match in play can be paused.
    bool AllowsPause() const { return state_ == State::Playing; }
    int Level() const { return level_; }
    int PlayerCapacity() const { return capacity_; }
    int BotSpawnCount() const { return botSpawnCount_; }
    int SecondTeamBots() const { return secondTeamBots_; }
    int FirstTeamBots() const { return firstTeamBots_; }

    engine::Event<engine::SceneObject&> PlayerSpawned;

    static engine::SceneObject& DefaultPlayer(engine::Scene& scene, engine::Vector3 position,
                                              engine::Quaternion rotation);
    static engine::SceneObject& DefaultBot(engine::Scene& scene, int team, engine::Vector3 position,
                                           engine::Quaternion rotation);

private:
    void HideBanner();
    void SetUpMatch();
    engine::Routine FirstSpawn();
    engine::Routine RespawnAfter(float delay);
    void SpawnPlayer();
    void SpawnBots();
    void SpawnBot(int team, int index);
    void OnPlayerDied();
    void OnDisconnected();
    engine::SceneObject* ActiveSpawnPoint() const;

    State state_ = State::Setup;
    int level_ = 0;
    int capacity_ = 0;
    int botSpawnCount_ = 0;
    int firstTeamBots_ = 0;
    int secondTeamBots_ = 0;
    bool respawnPending_ = false;
    bool soundApplied_ = false;
    float outsideVolume_ = 1.0f;
    bool outsidePaused_ = false;
    engine::Ref<engine::SceneObject> player_;
};

}  // namespace shooter
