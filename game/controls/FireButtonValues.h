#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {

// On a level's fire button: applies the player's stored layout ("FireButtonX", "FireButtonY",
// "FireButtonScale") when the button is made, before the persistent touch button starts and
// takes its position as the one it returns to.
class FireButtonValues final : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectTransform;  // this object's, taken when it wakes

    void OnWake() override;
};

}  // namespace game
