#pragma once

#include "platform/engine/core/Component.h"

namespace game {

// Sits on the quit panel; it has no fields and does nothing.
class QuitPanelAd final : public engine::Component {};

}  // namespace game
