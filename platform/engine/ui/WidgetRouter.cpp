#include "platform/engine/ui/WidgetRouter.h"

#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/HierarchyEdits.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PointerReceiver.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScreenFrame.h"

namespace engine {
namespace {

bool Live(const Component& component) {
    return component.IsActiveAndEnabled() && !component.IsBeingDestroyed();
}

// An element with a graphic takes the pointer when a live graphic of it is a raycast target;
// one without a graphic when a live component of it handles pointers (a receiver, or a
// component that overrides the pointer hooks, such as an invisible drag handle).
bool TakesPointer(const SceneObject& object) {
    bool hasGraphic = false;
    bool handlesPointer = false;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const Component& component = object.ComponentAt(i);
        if (const auto* graphic = dynamic_cast<const Graphic*>(&component)) {
            hasGraphic = true;
            if (Live(component) && graphic->RaycastTarget()) {
                return true;
            }
        } else if (Live(component) &&
                   (dynamic_cast<const PointerReceiver*>(&component) != nullptr ||
                    (component.HookMask() & kHookPointer) != 0)) {
            handlesPointer = true;
        }
    }
    return !hasGraphic && handlesPointer;
}

bool HasReceiver(const SceneObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        const Component& component = object.ComponentAt(i);
        if (Live(component) && dynamic_cast<const PointerReceiver*>(&component) != nullptr) {
            return true;
        }
    }
    return false;
}

// What an object's parents hand down while walking the hierarchy in drawing order.
struct Context {
    bool inCanvas = false;
    bool shown = true;  // no disabled canvas above
    int sortingOrder = 0;
    ScreenFrame frame;
};

struct Search {
    Vector2 point;
    SceneObject* best = nullptr;
    int bestOrder = 0;
};

void Visit(SceneObject& object, Context context, Search& search) {
    if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) {
        return;
    }
    bool hasRect = false;
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        if (!canvas->TakesPointer()) {
            return;
        }
        if (!context.inCanvas) {
            context.inCanvas = true;
            context.frame = canvas->RootFrame();
            context.sortingOrder = canvas->SortingOrder();
            hasRect = true;
        } else {
            if (canvas->OverrideSorting()) {
                context.sortingOrder = canvas->SortingOrder();
            }
            if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
                context.frame = rect->FrameIn(context.frame);
                hasRect = true;
            }
        }
        context.shown = context.shown && Live(*canvas);
    } else if (context.inCanvas) {
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            context.frame = rect->FrameIn(context.frame);
            hasRect = true;
        }
    }
    if (!context.shown) {
        return;
    }
    // Drawing order: what comes later is drawn over what came before, so among equal
    // sorting orders the last hit wins.
    if (hasRect && (search.best == nullptr || context.sortingOrder >= search.bestOrder) &&
        context.frame.ScreenRect().Contains(search.point) && TakesPointer(object)) {
        search.best = &object;
        search.bestOrder = context.sortingOrder;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        Visit(object.Child(i), context, search);
    }
}

enum class Hook { Down, Drag, Up };

// To every enabled component of the element. The list is taken first: a handler may add or
// destroy components.
void Deliver(SceneObject& object, Hook hook, const PointerEvent& event) {
    std::vector<Ref<Component>> components;
    components.reserve(object.ComponentCount());
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        components.emplace_back(object.ComponentAt(i));
    }
    for (const Ref<Component>& ref : components) {
        Component* component = ref.Get();
        if (component == nullptr || !Live(*component)) {
            continue;
        }
        switch (hook) {
            case Hook::Down:
                component->DeliverPointerDown(event);
                break;
            case Hook::Drag:
                component->DeliverPointerDrag(event);
                break;
            case Hook::Up:
                component->DeliverPointerUp(event);
                break;
        }
    }
}

void DeliverClick(SceneObject& object, const PointerEvent& event) {
    std::vector<Ref<PointerReceiver>> receivers;
    for (PointerReceiver* receiver : object.GetComponents<PointerReceiver>()) {
        receivers.emplace_back(receiver);
    }
    for (const Ref<PointerReceiver>& ref : receivers) {
        PointerReceiver* receiver = ref.Get();
        if (receiver != nullptr && Live(*receiver)) {
            receiver->DeliverPointerClick(event);
        }
    }
}

// Above the top canvases the walk hands nothing down (no canvas, no frame), and an inactive or
// dying object's branch is passed over: the top canvases are those a walk from the roots
// would reach, and walking from them finds what it would find.
void CollectTopCanvases(SceneObject& object, std::vector<SceneObject*>& found) {
    if (object.IsBeingDestroyed()) {
        return;
    }
    if (object.GetComponent<Canvas>() != nullptr) {
        found.push_back(&object);
        return;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        CollectTopCanvases(object.Child(i), found);
    }
}

}  // namespace

WidgetRouter::WidgetRouter(Engine& engine) : engine_(engine), input_(engine.Service<Input>()) {
    input_.SetPointerRouter(this);
}

WidgetRouter::~WidgetRouter() {
    // The input service is older than this router (the router makes it), so it is still
    // there while services go newest first.
    input_.ClearPointerRouter(*this);
}

const std::vector<SceneObject*>& WidgetRouter::TopCanvases() const {
    if (!topCanvasesKnown_ || topCanvasesAt_ != HierarchyEdits::Count()) {
        topCanvases_.clear();
        engine_.Scenes().ForEachLoadedScene([&](Scene& scene) {
            for (std::size_t i = 0; i < scene.RootCount(); ++i) {
                CollectTopCanvases(scene.Root(i), topCanvases_);
            }
        });
        topCanvasesAt_ = HierarchyEdits::Count();
        topCanvasesKnown_ = true;
    }
    return topCanvases_;
}

SceneObject* WidgetRouter::HitTest(Vector2 pixels) const {
    Search search;
    search.point = pixels;
    for (SceneObject* top : TopCanvases()) {
        Visit(*top, Context{}, search);
    }
    return search.best;
}

SceneObject* WidgetRouter::TargetAt(Vector2 pixels) const {
    SceneObject* hit = HitTest(pixels);
    for (SceneObject* object = hit; object != nullptr; object = object->Parent()) {
        if (HasReceiver(*object)) {
            return object;
        }
        if (const Canvas* canvas = object->GetComponent<Canvas>();
            canvas != nullptr && canvas->IsRootCanvas()) {
            break;
        }
    }
    return hit;
}

SceneObject* WidgetRouter::PressedBy(int pointerId) const {
    const auto found = pressed_.find(pointerId);
    return found != pressed_.end() ? found->second.Get() : nullptr;
}

void WidgetRouter::RoutePointerDown(const PointerEvent& event) {
    // A press whose release never came ends without a click before the new one.
    if (SceneObject* earlier = Release(event.pointerId)) {
        Deliver(*earlier, Hook::Up, event);
    }
    SceneObject* target = TargetAt(event.position);
    if (target == nullptr) {
        return;
    }
    pressed_[event.pointerId] = Ref<SceneObject>(target);
    Deliver(*target, Hook::Down, event);
}

void WidgetRouter::RoutePointerDrag(const PointerEvent& event) {
    if (SceneObject* target = PressedBy(event.pointerId)) {
        Deliver(*target, Hook::Drag, event);
    }
}

void WidgetRouter::RoutePointerUp(const PointerEvent& event) {
    SceneObject* target = Release(event.pointerId);
    if (target == nullptr) {
        return;
    }
    // Where the release lands decides the click, before the release handlers move anything
    // (a dragged preview drops itself on release).
    const bool onSameElement = TargetAt(event.position) == target;
    const Ref<SceneObject> keep(target);
    Deliver(*target, Hook::Up, event);
    if (onSameElement && keep) {
        DeliverClick(*target, event);
    }
}

void WidgetRouter::RoutePointerCancel(const PointerEvent& event) {
    if (SceneObject* target = Release(event.pointerId)) {
        Deliver(*target, Hook::Up, event);
    }
}

SceneObject* WidgetRouter::Release(int pointerId) {
    const auto found = pressed_.find(pointerId);
    if (found == pressed_.end()) {
        return nullptr;
    }
    SceneObject* target = found->second.Get();
    pressed_.erase(found);
    return target;
}

}  // namespace engine
