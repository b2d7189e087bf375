/*
 * Schedules two delayed calls whenever the object is enabled, each easing one bar's fill to 1. The
 * calls are made by name, so OnWake registers both names first.
 */
#include "game/menus/fillImage.h"

#include "platform/tween/ImageFill.h"

namespace game {

void fillImage::OnWake() {
    Expose("fillG", &fillImage::fillG);
    Expose("fillQ", &fillImage::fillQ);
}

void fillImage::OnEnable() {
    CallLater("fillG", kFirstDelay);
    CallLater("fillQ", kSecondDelay);
}

void fillImage::fillG() {
    if (engine::Image* bar = gImage.Get()) {
        // Out-quad easing fills quickly at first and slows down towards full.
        tween::FillAmountTo(*bar, 1.0f, kFirstSeconds, {.easing = tween::Easing::OutQuad});
    }
}

void fillImage::fillQ() {
    if (engine::Image* bar = qImage.Get()) {
        tween::FillAmountTo(*bar, 1.0f, kSecondSeconds, {.easing = tween::Easing::OutQuad});
    }
}

}  // namespace game
