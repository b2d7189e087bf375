#pragma once

#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenRunner.h"

namespace engine {
class Image;
}

namespace tween {

// Fills (or empties) an image's bar from its current fill amount to `fillAmount` over
// `seconds` of game time: the loading bars, stat bars and the delayed fills of the menus.
// A second fill of the same image replaces the first.
TweenHandle FillAmountTo(engine::Image& image, float fillAmount, float seconds,
                         TweenOptions options = {});

}  // namespace tween
