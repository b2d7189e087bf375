#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/SceneObject.h"

namespace shooter {
class BotHealth;
}

namespace game {

// A damage zone that wears down the framework's bots: 4 seconds after it starts, and then every
// 9 seconds, every bot in the scene, whatever its team, loses 1 health, credited to the player.
class CustomDamage final : public engine::Component {
public:
    static constexpr float kFirstWait = 4.0f;
    static constexpr float kAfterDamageWait = 5.0f;
    static constexpr float kDamage = 1.0f;

    // The bots' health found in the last cycle.
    std::vector<engine::Ref<shooter::BotHealth>> AllHealth;
    // The object tagged Player, looked up at the start of each cycle.
    engine::Ref<engine::SceneObject> Player;

    void OnStart() override;

    // Starts one more damage cycle, which repeats for as long as the object lives.
    void DoDamage();

private:
    engine::Routine DamageCycle();
};

}  // namespace game
