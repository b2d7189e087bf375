#include "game/gameplay/EnemyResponse.h"

#include <functional>
#include <string>
#include <string_view>

#include "game/art/GameSound.h"
#include "game/art/SoundBank.h"
#include "game/gameplay/EnemyPlayerFollow.h"
#include "game/gameplay/LevelEffects.h"
#include "game/state/Enemy.h"
#include "game/state/GameData.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Image.h"
#include "platform/paths/PathMover.h"
#include "platform/shooter/DamageRecord.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/GameLookup.h"
#include "platform/shooter/IKillReceiver.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/PlayerHealth.h"

namespace game {

void EnemyResponse::OnWake() {
    Expose("Attack", &EnemyResponse::Attack);
}

void EnemyResponse::OnEnable() {
    GameData::Instance().OnShotFired.Add(this, &EnemyResponse::ProvokeAI);
}

void EnemyResponse::OnDisable() {
    // Only the live instance: reading Instance() here could make a new one while the level
    // goes away.
    if (GameData* data = GameData::instance.Get()) {
        data->OnShotFired.Remove(this, &EnemyResponse::ProvokeAI);
    }
}

void EnemyResponse::OnStart() {
    // A creature's parts may sit on its hit collider or on the objects above it.
    engine::SceneObject& self = GetSceneObject();
    animator_ = self.GetComponentInParent<engine::Animator>();
    pathMover_ = self.GetComponentInParent<paths::PathMover>();
    agent_ = self.GetComponentInParent<engine::NavMeshAgent>();
    playerFollow_ = self.GetComponentInParent<EnemyPlayerFollow>();

    if (WillAttack) {
        IsProvoked = true;
    }
    if (IsProvoked) {
        if (engine::SceneObject* canvas = HealthCanvas.Get()) {
            canvas->SetActive(false);
        }
    }
    Player = GetEngine().FindWithTag(shooter::contract::tags::Player);
    if (WillAttack && HuntAfterSeconds >= 0.0f) {
        StartRoutine(HuntAfter(HuntAfterSeconds));
    }
}

engine::Routine EnemyResponse::HuntAfter(float seconds) {
    co_await engine::Seconds(seconds);
    HuntPlayer();
}

void EnemyResponse::HuntPlayer() {
    if (!WillAttack || IsDead() || hunting_) {
        return;
    }
    hunting_ = true;
    // The path walk ends: from here the chase steers the agent.
    if (paths::PathMover* mover = pathMover_.Get()) {
        mover->Stop();
        mover->moveToPath = false;
    }
    // Stopping the walk stopped the agent too; the chase needs it moving.
    if (engine::NavMeshAgent* agent = agent_.Get()) {
        agent->SetStopped(false);
    }
    Run();
    DoAnAttack = true;
    if (EnemyPlayerFollow* follow = playerFollow_.Get()) {
        follow->StartFollowingPlayer(true);
    }
}

void EnemyResponse::OnUpdate() {
    if (RotateMe) {
        const float degrees = GetTime().DeltaTime() * static_cast<float>(RotateSpeed);
        GetTransform().Rotate(engine::Vector3(0.0f, degrees, 0.0f));
    }
    if (!WillAttack || !DoAnAttack) {
        return;
    }
    shooter::MatchManager* match = Match();
    if (match == nullptr) {
        return;
    }
    engine::SceneObject* player = match->LocalPlayer().Get();
    if (player == nullptr) {
        return;
    }
    distance =
        engine::Vector3::Distance(GetTransform().Position(), player->GetTransform().Position());
    if (distance < kAttackDistance) {
        if (EnemyPlayerFollow* follow = playerFollow_.Get()) {
            follow->StartFollowingPlayer(false);
        }
        engine::Log::Info("Stop following");
        // One attack cycle per creature: a shot that sends an attacking creature after the
        // player again must not start a second cycle beside the first and double its blows.
        if (!attackCycle_) {
            attackCycle_ = true;
            Attack();
        }
        DoAnAttack = false;
    }
}

void EnemyResponse::GetDamage(int amount) {
    // A dead creature takes no more damage, so its kill counts once however many bullets
    // still hit the body.
    if (Health <= 0) {
        return;
    }
    Health -= amount;
    if (Health <= 0) {
        Die();
        return;
    }
    if (IsProvoked) {
        if (engine::SceneObject* canvas = HealthCanvas.Get()) {
            canvas->SetActive(true);
        }
        // The bar shows the health above 50 out of the last 100: full at 150 and more,
        // empty at 50 and below (the image clamps the fill).
        if (engine::Image* bar = HealthBar.Get()) {
            bar->SetFillAmount(static_cast<float>(Health) / 100.0f - 0.5f);
        }
        Run();
    }
    if (WillAttack) {
        Walking = false;
        hunting_ = true;
        DoAnAttack = true;
        if (EnemyPlayerFollow* follow = playerFollow_.Get()) {
            follow->StartFollowingPlayer(true);
        }
    }
}

void EnemyResponse::ProvokeAI(bool DoProvoke) {
    engine::Log::Info("Shot Fired Callback");
    if (agent_ && Health >= 1 && DoProvoke) {
        Run();
        // An attacker does not run circles on its path at the sound of the first shot: it
        // comes for the one who fired.
        HuntPlayer();
    }
}

void EnemyResponse::Run() {
    if (!roared_) {
        roared_ = true;
        Voice(false);
    }
    Walking = false;
    if (engine::Animator* animator = animator_.Get()) {
        animator->SetTrigger("run");
    }
    if (engine::NavMeshAgent* agent = agent_.Get()) {
        agent->SetSpeed(kRunSpeed);
    }
}

void EnemyResponse::Attack() {
    if (engine::Animator* animator = animator_.Get()) {
        animator->SetTrigger("attack");
    }
    StartRoutine(AttackDelay());
}

engine::Routine EnemyResponse::AttackDelay() {
    co_await engine::Seconds(kAttackWindUp);
    // The player's object goes when the player dies; a respawned player is a new object.
    if (!Player) {
        Player = GetEngine().FindWithTag(shooter::contract::tags::Player);
    }
    if (engine::SceneObject* player = Player.Get()) {
        // The blow travels from the creature to the player, as a shot does.
        const shooter::DamageRecord record{
            static_cast<float>(Damage),
            (player->GetTransform().Position() - GetTransform().Position()).Normalized(),
            engine::Ref<engine::SceneObject>(GetSceneObject())};
        if (auto* health = player->GetComponent<shooter::PlayerHealth>()) {
            health->ApplyDamage(record);
        }
    }
    // Exactly one next attack per cycle, found player or not: a second one would start a
    // second cycle beside this one and double the damage from then on. A blow already on
    // its way when the creature died still lands, but the cycle ends with it.
    if (!IsDead()) {
        CallLater("Attack", kAttackInterval);
    }
}

void EnemyResponse::Die() {
    Walking = false;
    if (LevelEffects* effects = LevelEffects::Of(GetEngine())) {
        effects->CreatureFell(GetTransform().Position());
    }
    // A corpse must not start an attack when the player walks up to it.
    DoAnAttack = false;
    paths::PathMover* mover = pathMover_.Get();
    if (WillAttack && mover != nullptr) {
        mover->Stop();
        mover->moveToPath = false;
    }
    if (IsProvoked) {
        if (engine::Image* bar = HealthBar.Get()) {
            bar->SetFillAmount(0.0f);
        }
    }
    // No empty bar floats over the body.
    if (engine::SceneObject* canvas = HealthCanvas.Get()) {
        canvas->SetActive(false);
    }
    // The radar drops the dead at once, though the body lies there a while.
    if (auto* marker = GetSceneObject().GetComponentInParent<Enemy>()) {
        marker->MarkDown();
    }
    if (IsFlying) {
        if (auto* body = GetSceneObject().GetComponentInParent<engine::Rigidbody>()) {
            body->SetUseGravity(true);
            // Off the hit layer, which the ground does not touch, so the body lands on it.
            body->GetSceneObject().SetLayer(0);
        }
        RotateMe = true;
    }
    if (mover != nullptr) {
        mover->Stop();
    }
    if (engine::Animator* animator = animator_.Get()) {
        animator->SetTrigger("die");
    }
    Voice(true);
    EnemyKilled();
    StartRoutine(DestroyMyself(kCorpseSeconds));
    CancelCalls("Attack");
}

void EnemyResponse::Voice(bool dying) {
    const std::size_t pick = std::hash<std::string>{}(Creature().Name()) % 2;
    std::string_view sound;
    if (dying) {
        sound = sounds::DeathCries[IsFlying ? 1 : pick];
    } else {
        sound = IsFlying ? sounds::Roars[2] : sounds::Roars[pick];
    }
    GameSound::PlayAt(GetEngine(), sound, GetTransform().Position());
}

void EnemyResponse::EnemyKilled() {
    // The mission controller counts the kill; a level without one loses it silently.
    engine::Component* controller = shooter::GameLookup::ComponentOnTagged<shooter::IKillReceiver>(
        GetEngine(), shooter::contract::tags::CustomUI);
    if (controller == nullptr) {
        return;
    }
    customUiManager = controller;
    dynamic_cast<shooter::IKillReceiver&>(*controller).NexKill();
}

engine::Routine EnemyResponse::DestroyMyself(float seconds) {
    co_await engine::Seconds(seconds);
    Destroy(Creature());
}

engine::SceneObject& EnemyResponse::Creature() const {
    if (auto* marker = GetSceneObject().GetComponentInParent<Enemy>()) {
        return marker->GetSceneObject();
    }
    return GetSceneObject();
}

shooter::MatchManager* EnemyResponse::Match() {
    if (!match_) {
        match_ = GetEngine().FindObjectOfType<shooter::MatchManager>();
    }
    return match_.Get();
}

}  // namespace game
