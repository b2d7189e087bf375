#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"

namespace game {

// The fire-button layout editor: a draggable preview of the fire button and a size slider.
// A drop of the preview moves the fire button to the same place, the slider resizes both, and
// every change is stored at once; each level's fire button takes the stored layout when it is
// made (FireButtonValues). The preview and the fire button sit in frames equal to the level's
// fire button's (same canvas scaling, anchors, pivot and size), so a stored anchored position
// is the same place on the screen in the editor and in a level.
class ButtonsRef final : public engine::Component {
public:
    // Editor fields.
    engine::Ref<engine::RectTransform> FireButton;     // carries the persistent touch button
    engine::Ref<engine::RectTransform> RefFireButton;  // the draggable preview
    engine::Ref<engine::Slider> slider;

    // The first-start layout, which the reset control restores.
    static constexpr engine::Vector2 kDefaultPosition{-55.0f, 45.0f};
    static constexpr float kDefaultScale = 1.0f;

    void OnStart() override;

    // Commits a new fire-button position: logged, applied, made the touch button's default,
    // stored.
    void SetRefButton(engine::Vector2 pos);
    // The slider moved: preview and fire button take its value as their scale, stored.
    void DragValuChanged();
    // The reset control: back to (-55, 45) at scale 1, stored.
    void ResetLayout();
};

}  // namespace game
