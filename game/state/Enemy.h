#pragma once

#include "platform/engine/core/Component.h"

namespace game {

// Marks the root object of an enemy. The shooter framework's aim ray fires automatically only
// at objects that carry it (with the tag "AI", on physics layer 9).
class Enemy final : public engine::Component {
public:
    bool IsEnemy = true;
};

}  // namespace game
