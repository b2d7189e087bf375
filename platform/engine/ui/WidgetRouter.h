#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/PointerEvent.h"
#include "platform/engine/input/PointerRouter.h"

namespace engine {

class Engine;
class Input;
class SceneObject;

// Delivers the pointer events of the input service to the widgets. It registers itself
// with engine.Service<Input>() when it is made (every canvas makes it as it wakes), so the
// input step of each frame hands it every press, drag and release in the order fed.
//
// A press goes to the top-most element under the pointer that takes pointer events:
//   - only elements under an enabled canvas and active in the hierarchy count, and one
//     takes pointer events when it carries an enabled raycast-target graphic (image, text)
//     or an enabled PointerReceiver (a button, a slider, a toggle);
//   - top-most: the highest canvas sorting order first, then the element later in the
//     hierarchy (children after their parents, later siblings after earlier ones, later
//     scenes after earlier ones), as the interface is drawn.
// From the element hit, the press goes up to the nearest element (up to its canvas) with
// an enabled PointerReceiver, so a tap on a button's label presses the button; with none,
// the element hit takes it. Every enabled component of that element gets OnPointerDown.
//
// The drags and the release of that pointer go to the same element, wherever the pointer
// is, as long as the element exists. If the release lands on the same element as the
// press, its receivers get OnPointerClick after OnPointerUp: that is a button's click. A
// cancelled pointer gets OnPointerUp and no click.
class WidgetRouter final : public EngineSystem, public PointerRouter {
public:
    explicit WidgetRouter(Engine& engine);
    ~WidgetRouter() override;
    WidgetRouter(const WidgetRouter&) = delete;
    WidgetRouter& operator=(const WidgetRouter&) = delete;

    // The top-most element that takes pointer events at that screen point (before going up
    // to a receiver); nullptr over nothing.
    SceneObject* HitTest(Vector2 pixels) const;
    // The element a press at that point is delivered to.
    SceneObject* TargetAt(Vector2 pixels) const;
    // The element that pointer pressed, while it is held and the element exists.
    SceneObject* PressedBy(int pointerId) const;

    void RoutePointerDown(const PointerEvent& event) override;
    void RoutePointerDrag(const PointerEvent& event) override;
    void RoutePointerUp(const PointerEvent& event) override;
    void RoutePointerCancel(const PointerEvent& event) override;

private:
    // Ends the press of that pointer; the element it pressed, if it still exists.
    SceneObject* Release(int pointerId);
    // The objects of the loaded scenes that carry a canvas with none above them, in hierarchy
    // order: a hit test walks from these, not through the whole level's world. Drawn again
    // from the scenes when their shape changed (HierarchyEdits).
    const std::vector<SceneObject*>& TopCanvases() const;

    Engine& engine_;
    Input& input_;
    std::map<int, Ref<SceneObject>> pressed_;
    mutable std::vector<SceneObject*> topCanvases_;
    mutable std::uint64_t topCanvasesAt_ = 0;
    mutable bool topCanvasesKnown_ = false;
};

}  // namespace engine
