#include "platform/engine/ui/Image.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    // A tween or a health share divided by zero must not leave a bar that draws garbage.
    if (std::isnan(amount)) {
        return;
    }
    fillAmount_ = Clamp01(amount);
}

}  // namespace engine
