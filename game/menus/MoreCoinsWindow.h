#pragma once

#include "platform/engine/core/Component.h"

namespace game {

// Marks the more-coins window (its object is tagged "MoreCoinsWindow"): every coin reward of
// the menu screens closes the active one after paying.
class MoreCoinsWindow final : public engine::Component {};

}  // namespace game
