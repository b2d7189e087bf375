/*
 * Works out a canvas's order, scale and size from its place in the tree of canvases. The chain of
 * canvases above is walked afresh on each call, so moving an object needs no update here. Scale
 * always comes from the top canvas, and RootFrame combines it with the screen size to place the
 * elements.
 */
#include "platform/engine/ui/Canvas.h"

#include <cmath>

#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/WidgetRouter.h"

namespace engine {
namespace {

// The search starts at the parent object, so a canvas never finds itself.
const Canvas* CanvasAbove(const Canvas& canvas) {
    const SceneObject* parent = canvas.GetSceneObject().Parent();
    return parent != nullptr ? parent->GetComponentInParent<Canvas>() : nullptr;
}

}  // namespace

int Canvas::EffectiveSortingOrder() const {
    const Canvas* above = CanvasAbove(*this);
    if (above == nullptr || overrideSorting_) {
        return sortingOrder_;
    }
    // Recursion stops at the first canvas that overrides sorting, or at the top one.
    return above->EffectiveSortingOrder();
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    if (const CanvasScaler* scaler = root.GetComponent<CanvasScaler>();
        scaler != nullptr && scaler->Enabled()) {
        return scaler->ScaleFactor();
    }
    return root.scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated comparison so that NaN is refused too; RootFrame divides by this
    // factor.
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        Log::Warningf("Canvas \"{}\": scale factor {} refused, it must be above 0", Name(), factor);
        return;
    }
    scaleFactor_ = factor;
}

bool Canvas::IsRootCanvas() const {
    return CanvasAbove(*this) == nullptr;
}

Canvas& Canvas::RootCanvas() {
    return const_cast<Canvas&>(static_cast<const Canvas&>(*this).RootCanvas());
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    while (const Canvas* above = CanvasAbove(*root)) {
        root = above;
    }
    return *root;
}

Vector2 Canvas::Size() const {
    // A nested canvas without a rectangle falls back to the top canvas's size.
    if (!IsRootCanvas()) {
        if (const RectTransform* rect = GetComponent<RectTransform>()) {
            return rect->Size();
        }
        return RootCanvas().Size();
    }
    return RootFrame().rect.Size();
}

ScreenFrame Canvas::RootFrame() const {
    const Screen& screen = GetEngine().Service<Screen>();
    const Vector2 pixels{static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    const float scale = ScaleFactor();
    // A 1600x1200 screen at scale 2 gives 800x600 units, a rectangle starting at (-400,-300) and
    // an origin at pixel (800,600).
    const Vector2 size = pixels / scale;
    ScreenFrame frame;
    frame.origin = pixels * 0.5f;
    frame.scale = {scale, scale};
    frame.rect = Rect(size * -0.5f, size);
    return frame;
}

void Canvas::OnWake() {
    // Called only for its effect; the returned router is not kept.
    GetEngine().Service<WidgetRouter>();
}

}  // namespace engine
