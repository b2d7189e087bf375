#pragma once

#include "game/ads/TimedPopUp.h"

namespace game {

// The timed panel that places an interstitial: the request goes to the ad manager, whose
// pacing and the SDK's readiness decide whether an ad is actually shown.
class PopUpPanel final : public TimedPopUp {
protected:
    void AfterHiding() override;
};

}  // namespace game
