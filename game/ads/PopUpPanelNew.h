#pragma once

#include "game/ads/TimedPopUp.h"

namespace game {

// The timed panel without an ad: it only swaps its objects.
class PopUpPanelNew final : public TimedPopUp {};

}  // namespace game
