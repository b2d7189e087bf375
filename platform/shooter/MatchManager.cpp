/*
 * Runs one level's match from wake to destruction: it reads the chosen level, connects, applies
 * the sound settings, then spawns the player and the bots. Waking fixes the capacity that the
 * spawning depends on, and spawning waits one frame after the start. A death raised by the
 * player's health leads back through Respawn to SpawnPlayer, while bots are spawned once. State
 * moves from setup to playing, or to ended on a disconnect, and destruction undoes the
 * subscription and the sound change.
 */
#include "platform/shooter/MatchManager.h"

#include <string>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/BotAI.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/IBannerHider.h"
#include "platform/shooter/MatchSizeTable.h"
#include "platform/shooter/NetworkWrapper.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/shooter/PlayerPrefab.h"
#include "platform/shooter/ShooterArt.h"
#include "platform/shooter/SoundSettings.h"

namespace shooter {

namespace {

// These numbers are handed unchanged to the bot factory and to BotHealth, so code there must use
// the same ones.
constexpr int kFirstTeam = 0;
constexpr int kSecondTeam = 1;
// The second team's first spawn makes exactly two passes.
constexpr int kSecondTeamPasses = 2;
// Bots without spawn points of their own line up beside the player's, this far apart.
constexpr float kFallbackSpacing = 2.0f;

}  // namespace

void MatchManager::OnWake() {
    // The game needs the banner gone before anything of the level shows.
    HideBanner();
    SetUpMatch();
}

// A missing hider is only logged, so a level still starts when no ad manager has filled the slot.
void MatchManager::HideBanner() {
    IBannerHider* hider = IBannerHider::Instance();
    if (hider == nullptr) {
        engine::Log::Info("MatchManager: no ad manager instance, HideBanner skipped");
        return;
    }
    hider->HideBanner();
}

void MatchManager::SetUpMatch() {
    level_ = Prefs().GetInt(contract::keys::LevelSelected);
    engine::Log::Info("Loading: " + std::to_string(level_));
    capacity_ = MatchSizeTable::PlayerCapacity(level_);
    botSpawnCount_ = 0;
    NetworkWrapper& network = GetEngine().Service<NetworkWrapper>();
    network.Connect();
    network.Disconnected.Add(this, &MatchManager::OnDisconnected);
    // The sound settings are the level's: the menus get their output back when it goes.
    auto& listener = GetEngine().Service<engine::AudioListener>();
    // The outside values must be read before ApplyTo changes the listener. The flag tells
    // OnDestroy that they were really saved; without it, a manager destroyed before this point
    // would write its unset values to the listener.
    outsideVolume_ = listener.Volume();
    outsidePaused_ = listener.Paused();
    soundApplied_ = true;
    GetEngine().Service<SoundSettings>().ApplyTo(listener);
}

void MatchManager::OnStart() {
    StartRoutine(FirstSpawn());
}

// Both services are looked up in a way that may give null, so teardown goes on when either is
// absent.
void MatchManager::OnDestroy() {
    if (auto* network = GetEngine().FindService<NetworkWrapper>()) {
        network->Disconnected.Remove(this, &MatchManager::OnDisconnected);
    }
    if (auto* listener = GetEngine().FindService<engine::AudioListener>();
        listener != nullptr && soundApplied_) {
        listener->SetVolume(outsideVolume_);
        listener->SetPaused(outsidePaused_);
    }
}

engine::Routine MatchManager::FirstSpawn() {
    // One frame lets every start of the level run, so the level's spawn point is on.
    co_await engine::NextFrame();
    SpawnPlayer();
    SpawnBots();
    // A disconnect during the waited frame or the spawning has already set the state to ended, and
    // this check keeps it from being turned back to playing.
    if (state_ == State::Setup) {
        state_ = State::Playing;
    }
}

// Gives an empty reference for a player who is dead or on the way out, even though player_ still
// points at the body. A player without PlayerHealth counts as living for as long as the object
// exists.
engine::Ref<engine::SceneObject> MatchManager::LocalPlayer() const {
    engine::SceneObject* player = player_.Get();
    if (player == nullptr || player->IsBeingDestroyed()) {
        return {};
    }
    const auto* health = player->GetComponent<PlayerHealth>();
    if (health != nullptr && health->IsDead()) {
        return {};
    }
    return player_;
}

// Does nothing while a player lives or a respawn is already waiting, so repeated calls lead to one
// new player. A negative delay stands for respawnDelay; zero is taken as given.
void MatchManager::Respawn(float delay) {
    if (respawnPending_ || LocalPlayer()) {
        return;
    }
    respawnPending_ = true;
    StartRoutine(RespawnAfter(delay < 0.0f ? respawnDelay : delay));
}

engine::Routine MatchManager::RespawnAfter(float delay) {
    co_await engine::Seconds(delay);
    // Cleared whether or not a spawn follows, or no later death could ask for a respawn. The
    // player is checked again because one may have been spawned during the wait.
    respawnPending_ = false;
    if (!LocalPlayer()) {
        SpawnPlayer();
    }
}

// The first point in list order that is active together with its parents wins, so a level chooses
// the spawn by switching points on and off. Empty references are skipped.
engine::SceneObject* MatchManager::ActiveSpawnPoint() const {
    for (const auto& point : playerSpawnPoints) {
        if (engine::SceneObject* object = point.Get();
            object != nullptr && object->ActiveInHierarchy()) {
            return object;
        }
    }
    return nullptr;
}

void MatchManager::SpawnPlayer() {
    engine::Vector3 position = GetTransform().Position();
    engine::Quaternion rotation = GetTransform().Rotation();
    if (engine::SceneObject* point = ActiveSpawnPoint()) {
        position = point->GetTransform().Position();
        rotation = point->GetTransform().Rotation();
    } else {
        engine::Log::Warning(
            "MatchManager: no active player spawn point, the player spawns at the match manager");
    }
    engine::Scene& scene = GetSceneObject().GetScene();
    engine::SceneObject& player = playerFactory ? playerFactory(scene, position, rotation)
                                                : DefaultPlayer(scene, position, rotation);
    // A dead player's object may still be on its way out; the new one replaces it.
    if (engine::SceneObject* old = player_.Get(); old != nullptr && old != &player) {
        if (auto* oldHealth = old->GetComponent<PlayerHealth>()) {
            oldHealth->Died.Remove(this, &MatchManager::OnPlayerDied);
        }
    }
    // Stored before PlayerSpawned is raised, so a handler that asks LocalPlayer already gets the
    // new one.
    player_ = player;
    if (auto* health = player.GetComponent<PlayerHealth>()) {
        health->Died.Add(this, &MatchManager::OnPlayerDied);
    } else {
        engine::Log::Warning("MatchManager: the spawned player has no PlayerHealth");
    }
    PlayerSpawned.Raise(player);
}

// The first team fills the free slots the table gives for this capacity. The second team's count
// is capped by the capacity alone: with a capacity of 1 the second pass brings the counter to 2
// and spawns nothing, while 2 or more gives two bots. Bots of the first team do not count towards
// that cap.
void MatchManager::SpawnBots() {
    firstTeamBots_ = 0;
    secondTeamBots_ = 0;
    const int freeSlots = MatchSizeTable::FirstTeamFreeSlots(capacity_);
    for (int i = 0; i < freeSlots; ++i) {
        SpawnBot(kFirstTeam, i);
        ++firstTeamBots_;
    }
    for (int pass = 0; pass < kSecondTeamPasses; ++pass) {
        ++botSpawnCount_;
        if (botSpawnCount_ <= capacity_) {
            SpawnBot(kSecondTeam, secondTeamBots_);
            ++secondTeamBots_;
        }
    }
}

void MatchManager::SpawnBot(int team, int index) {
    const auto& points = team == kFirstTeam ? firstTeamSpawnPoints : secondTeamSpawnPoints;
    engine::Vector3 position;
    engine::Quaternion rotation;
    // The index wraps round when there are more bots than points: with 3 points, index 4 uses
    // point 1. An empty list and a reference whose object is gone both lead to the fallback below.
    const engine::SceneObject* point =
        points.empty() ? nullptr : points[static_cast<std::size_t>(index) % points.size()].Get();
    if (point != nullptr) {
        position = point->GetTransform().Position();
        rotation = point->GetTransform().Rotation();
    } else {
        const engine::SceneObject* playerPoint = ActiveSpawnPoint();
        const engine::Transform& base =
            playerPoint != nullptr ? playerPoint->GetTransform() : GetTransform();
        const float side = team == kFirstTeam ? -1.0f : 1.0f;
        // The first team lines up to the left and the second to the right. Adding 1 keeps index 0
        // off the player's own spot: the second team's bots stand 2 m and 4 m to the side.
        position = base.Position() +
                   base.Right() * (side * kFallbackSpacing * static_cast<float>(index + 1));
        rotation = base.Rotation();
    }
    engine::Scene& scene = GetSceneObject().GetScene();
    if (botFactory) {
        botFactory(scene, team, position, rotation);
    } else {
        DefaultBot(scene, team, position, rotation);
    }
}

void MatchManager::OnPlayerDied() {
    if (respawnAfterDeath) {
        // The negative delay selects respawnDelay. Respawn refuses while LocalPlayer still finds a
        // living player, so PlayerHealth has to report itself dead by the time it raises Died.
        Respawn(-1.0f);
    }
}

void MatchManager::OnDisconnected() {
    state_ = State::Ended;
}

engine::SceneObject& MatchManager::DefaultPlayer(engine::Scene& scene, engine::Vector3 position,
                                                 engine::Quaternion rotation) {
    return PlayerPrefab::Build(scene, position, rotation);
}

engine::SceneObject& MatchManager::DefaultBot(engine::Scene& scene, int team,
                                              engine::Vector3 position,
                                              engine::Quaternion rotation) {
    engine::SceneObject& bot = scene.CreateObject(team == kFirstTeam ? "Ally Bot" : "Enemy Bot");
    bot.SetTag(contract::tags::Bot);
    bot.GetTransform().SetPosition(position);
    bot.GetTransform().SetRotation(rotation);
    bot.AddComponent<engine::CapsuleCollider>([](engine::CapsuleCollider& capsule) {
        capsule.SetCenter(engine::Vector3(0.0f, 1.0f, 0.0f));
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
    });
    bot.AddComponent<engine::render::MeshRenderer>([team](engine::render::MeshRenderer& r) {
        r.mesh = ShooterArt::BotModel(team == kFirstTeam ? 0 : 1);
        r.material = ShooterArt::ModelMaterial();
    });
    bot.AddComponent<engine::NavMeshAgent>();
    // Both teams carry the same tag, so code that tells friend from foe has to read the team from
    // here.
    bot.AddComponent<BotHealth>([team](BotHealth& health) { health.team = team; });
    bot.AddComponent<BotAI>();
    return bot;
}

}  // namespace shooter
