/*
 * Works out where an element lies on the screen by climbing to the top of its parent chain and
 * coming back down, turning each parent's frame into its child's. No frame is stored here: each
 * query walks the chain again, so a moved anchor or parent shows in the next call, at a cost that
 * grows with depth. The conversions from pixels run the same arithmetic backwards through the
 * parent's frame.
 */
#include "platform/engine/ui/RectTransform.h"

#include <vector>

#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {
namespace {

Vector2 LerpEach(Vector2 a, Vector2 b, Vector2 t) {
    return {Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y)};
}

// The screen in pixels, for elements that hang under no canvas.
ScreenFrame ScreenItself(const SceneObject& object) {
    // The frame's scale stays at its default of 1, so one interface unit is one pixel here.
    const Screen& screen = object.GetEngine().Service<Screen>();
    ScreenFrame frame;
    frame.rect =
        Rect(0.0f, 0.0f, static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
    return frame;
}

// The frame below `top` down to `object` (included), starting from `frame`, the frame that
// `top`'s parent gives. A chain holds the objects from the object up to the top.
ScreenFrame FrameDown(const std::vector<const SceneObject*>& chain, ScreenFrame frame) {
    bool inCanvas = false;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const SceneObject& object = **it;
        // Only the topmost canvas restarts the frame, discarding what was built above it, and its
        // own rectangle is passed over. A canvas nested below it counts just as a rectangle.
        if (!inCanvas) {
            if (const Canvas* canvas = object.GetComponent<Canvas>()) {
                frame = canvas->RootFrame();
                inCanvas = true;
                continue;
            }
        }
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            frame = rect->FrameIn(frame);
        }
    }
    return frame;
}

std::vector<const SceneObject*> ChainUp(const SceneObject* object) {
    std::vector<const SceneObject*> chain;
    for (; object != nullptr; object = object->Parent()) {
        chain.push_back(object);
    }
    return chain;
}

}  // namespace

Vector3 RectTransform::LocalScale() const {
    return GetTransform().LocalScale();
}

void RectTransform::SetLocalScale(Vector3 scale) {
    GetTransform().SetLocalScale(scale);
}

Rect RectTransform::GetRect() const {
    const ScreenFrame frame = GetScreenFrame();
    return frame.rect;
}

ScreenFrame RectTransform::GetScreenFrame() const {
    return FrameOf(GetSceneObject());
}

ScreenFrame RectTransform::ParentFrame() const {
    const SceneObject* parent = GetSceneObject().Parent();
    if (parent == nullptr) {
        return ScreenItself(GetSceneObject());
    }
    return FrameOf(*parent);
}

Vector2 RectTransform::AnchorReference(const ScreenFrame& parent) const {
    const Vector2 min = parent.rect.Min() + Vector2::Scale(anchorMin_, parent.rect.Size());
    const Vector2 max = parent.rect.Min() + Vector2::Scale(anchorMax_, parent.rect.Size());
    return LerpEach(min, max, pivot_);
}

ScreenFrame RectTransform::FrameIn(const ScreenFrame& parent) const {
    const Vector2 min = parent.rect.Min() + Vector2::Scale(anchorMin_, parent.rect.Size());
    const Vector2 max = parent.rect.Min() + Vector2::Scale(anchorMax_, parent.rect.Size());
    // Across a parent 200 wide, anchors at 0 and 1 with a size delta of -20 give a width of 180.
    const Vector2 size = (max - min) + sizeDelta_;
    const Vector2 pivotInParent = LerpEach(min, max, pivot_) + anchoredPosition_;
    const Vector3 localScale = LocalScale();

    ScreenFrame frame;
    // The pivot is placed with the parent's scale alone. The element's own scale enters only the
    // next line, so scaling it leaves its pivot where it was.
    frame.origin = parent.ToScreen(pivotInParent);
    frame.scale = Vector2::Scale(parent.scale, {localScale.x, localScale.y});
    // A pivot of 0.5 and a width of 100 put the left edge at -50 and the right edge at 50.
    frame.rect = Rect(-Vector2::Scale(pivot_, size), size);
    return frame;
}

ScreenFrame RectTransform::FrameOf(const SceneObject& object) {
    return FrameDown(ChainUp(&object), ScreenItself(object));
}

void RectTransform::SetScreenPosition(Vector2 pixels) {
    anchoredPosition_ = ScreenToAnchoredPosition(pixels);
}

Vector2 RectTransform::ScreenToAnchoredPosition(Vector2 pixels) const {
    const ScreenFrame parent = ParentFrame();
    const std::optional<Vector2> local = parent.ToLocal(pixels);
    // With no way back through the parent's scale, the present position is returned, which makes
    // SetScreenPosition change nothing.
    if (!local) {
        return anchoredPosition_;
    }
    // Undoes the sum in FrameIn, where the pivot lies at the anchor reference plus the anchored
    // position.
    return *local - AnchorReference(parent);
}

Vector2 RectTransform::AnchoredToScreenPosition(Vector2 anchoredPosition) const {
    const ScreenFrame parent = ParentFrame();
    return parent.ToScreen(AnchorReference(parent) + anchoredPosition);
}

std::optional<Vector2> RectTransform::ScreenToLocalPoint(Vector2 pixels) const {
    return GetScreenFrame().ToLocal(pixels);
}

Canvas* RectTransform::GetCanvas() const {
    return GetSceneObject().GetComponentInParent<Canvas>();
}

}  // namespace engine
