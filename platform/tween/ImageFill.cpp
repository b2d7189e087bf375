/*
 * Hands the image's fill getter and setter to the engine's shared TweenRunner, which moves the
 * value in later frames; the returned handle can query or kill the tween.
 */
#include "platform/tween/ImageFill.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/ui/Image.h"

namespace tween {

TweenHandle FillAmountTo(engine::Image& image, float fillAmount, float seconds,
                         TweenOptions options) {
    return image.GetEngine().Service<TweenRunner>().To(image, &engine::Image::FillAmount,
                                                       &engine::Image::SetFillAmount, fillAmount,
                                                       seconds, std::move(options));
}

}  // namespace tween
