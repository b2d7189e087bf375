#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/ui/Image.h"

namespace game {

// The fake loading screen the results screen puts up before it changes scene: a bar that
// fills over GameData's FakeAdLoadingScreenTime seconds of game time, then the screen hides
// itself 0.2 seconds later. It shows no ad.
class Fake_Loading_Ad final : public engine::Component {
public:
    // Editor fields.
    engine::Ref<engine::Image> fillImage;
    float LoadingTime = 2.0f;    // seconds; replaced from GameData at every enabling
    float SmallEpsilon = 0.01f;  // smallest divisor of the fill

    void OnEnable() override;

private:
    engine::Routine Fill();
};

}  // namespace game
