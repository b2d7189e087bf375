#include "game/gameplay/CustomDamage.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/Transform.h"
#include "platform/shooter/BotHealth.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/PlayerHealth.h"

namespace game {

namespace {
constexpr const char* kWeaponName = "Pistol";
// Credited to the player's side, the first team; the framework deals a direct call to every
// bot, the player's allies included.
constexpr int kPlayersTeam = 0;
}  // namespace

void CustomDamage::OnStart() {
    StartRoutine(DamageCycle());
}

void CustomDamage::DoDamage() {
    StartRoutine(DamageCycle());
}

engine::Routine CustomDamage::DamageCycle() {
    Player = GetEngine().FindWithTag(shooter::contract::tags::Player);
    co_await engine::Seconds(kFirstWait);

    // Credited to the player's network view; 0 (nobody) while the player is dead.
    int playerViewId = 0;
    if (engine::SceneObject* player = Player.Get()) {
        if (const auto* health = player->GetComponent<shooter::PlayerHealth>()) {
            playerViewId = health->viewId;
        }
    }
    AllHealth.clear();
    for (shooter::BotHealth* bot : GetEngine().FindObjectsOfType<shooter::BotHealth>()) {
        AllHealth.emplace_back(bot);
    }
    for (const engine::Ref<shooter::BotHealth>& ref : AllHealth) {
        // A bot that died from an earlier hit of this very cycle is gone.
        shooter::BotHealth* bot = ref.Get();
        if (bot == nullptr || !bot->TakesPart()) {
            continue;
        }
        engine::Log::Infof("{} Is damaged By: {}", bot->Name(), playerViewId);
        bot->DirectDamage(kDamage, kWeaponName, GetTransform().Position(), playerViewId,
                          /*fromBot=*/false, kPlayersTeam, /*headshot=*/false);
    }

    co_await engine::Seconds(kAfterDamageWait);
    StartRoutine(DamageCycle());
}

}  // namespace game
