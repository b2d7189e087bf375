#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Color.h"

namespace shooter {
class MatchManager;
}

namespace game {

// Lays the level's shown gun buttons out in the shop's order, left to right and without gaps
// for the guns not owned (rows of `columns`, the last button of the bottom row at `lastAt`),
// and marks the gun in the player's hand: its face lit and the mark under its number.
class GunButtonsRow final : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> buttons;  // button i is gun i
    std::vector<std::int32_t> ids;                          // gun i's weapon id
    engine::Ref<engine::SceneObject> mark;                  // moved under the gun in hand
    int columns = 5;
    float step = 154.0f;
    engine::Vector2 lastAt{};
    float markBelow = 48.0f;
    engine::Color face{};
    engine::Color lit{};

    void OnLateUpdate() override;

    // Where the k-th of `shown` buttons goes: rows of `columns` from the bottom, each row
    // ending at `lastAt.x`, a button's place `step` from its neighbours.
    static engine::Vector2 Place(int k, int shown, int columns, float step, engine::Vector2 lastAt);

private:
    // The gun index whose weapon the local player holds, or -1.
    int InHand();
    // The match whose local player is followed, found once and looked up again only when
    // it is gone or no longer takes part (a search of every scene object each frame
    // otherwise).
    shooter::MatchManager* Match();

    engine::Ref<shooter::MatchManager> match_;
};

}  // namespace game
