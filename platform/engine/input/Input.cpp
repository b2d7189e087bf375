/*
 * Queues input as it is fed and turns it into per-frame state when OnInput runs. The Feed* calls
 * only append a record to fed_; OnInput clears the last frame's edges, takes the queue and replays
 * it through Apply, which updates the key and button bitsets or the pointer map. Pointer records
 * also reach router_, if one is set, from inside that replay and after the pointer's own state has
 * changed. The const queries read the result, so keys, buttons and pointers keep their answers
 * between two OnInput calls.
 */
#include "platform/engine/input/Input.h"

#include "platform/engine/input/PointerRouter.h"

namespace engine {

Input::Input(Engine& /*engine*/) {}

Input::~Input() = default;

void Input::FeedKeyDown(KeyCode key) {
    fed_.push_back({Kind::KeyDown, key, 0, {}});
}
void Input::FeedKeyUp(KeyCode key) {
    fed_.push_back({Kind::KeyUp, key, 0, {}});
}
void Input::FeedPointerDown(int pointerId, Vector2 position) {
    fed_.push_back({Kind::PointerDown, KeyCode::None, pointerId, position});
}
void Input::FeedPointerMove(int pointerId, Vector2 position) {
    fed_.push_back({Kind::PointerMove, KeyCode::None, pointerId, position});
}
void Input::FeedPointerUp(int pointerId, Vector2 position) {
    fed_.push_back({Kind::PointerUp, KeyCode::None, pointerId, position});
}
void Input::FeedCancelPointers() {
    fed_.push_back({Kind::CancelPointers, KeyCode::None, 0, {}});
}
void Input::FeedMouseButtonDown(MouseButton button) {
    fed_.push_back({Kind::MouseDown, KeyCode::None, static_cast<int>(button), {}});
}
void Input::FeedMouseButtonUp(MouseButton button) {
    fed_.push_back({Kind::MouseUp, KeyCode::None, static_cast<int>(button), {}});
}
void Input::FeedMouseMotion(Vector2 delta) {
    fed_.push_back({Kind::MouseMotion, KeyCode::None, 0, delta});
}

bool Input::MouseButtonHeld(MouseButton button) const {
    return mouseHeld_.test(static_cast<std::size_t>(button));
}
bool Input::MouseButtonPressedThisFrame(MouseButton button) const {
    return mousePressed_.test(static_cast<std::size_t>(button));
}
bool Input::MouseButtonReleasedThisFrame(MouseButton button) const {
    return mouseReleased_.test(static_cast<std::size_t>(button));
}

bool Input::KeyHeld(KeyCode key) const {
    return held_.test(Index(key));
}
bool Input::KeyPressedThisFrame(KeyCode key) const {
    return pressed_.test(Index(key));
}
bool Input::KeyReleasedThisFrame(KeyCode key) const {
    return released_.test(Index(key));
}

bool Input::PointerHeld(int pointerId) const {
    // Looking up with find, not operator[], keeps a query from adding an entry: an unknown id
    // reads false and pointers_ stays as it was.
    const auto found = pointers_.find(pointerId);
    return found != pointers_.end() && found->second.held;
}
bool Input::PointerPressedThisFrame(int pointerId) const {
    const auto found = pointers_.find(pointerId);
    return found != pointers_.end() && found->second.pressedThisFrame;
}
bool Input::PointerReleasedThisFrame(int pointerId) const {
    const auto found = pointers_.find(pointerId);
    return found != pointers_.end() && found->second.releasedThisFrame;
}
Vector2 Input::PointerPosition(int pointerId) const {
    const auto found = pointers_.find(pointerId);
    return found != pointers_.end() ? found->second.position : Vector2{};
}

// The increasing order comes from std::map iterating by key. Released pointers stay in the map, so
// they have to be skipped here.
std::vector<int> Input::HeldPointers() const {
    std::vector<int> held;
    for (const auto& [id, pointer] : pointers_) {
        if (pointer.held) {
            held.push_back(id);
        }
    }
    return held;
}

void Input::ClearPointerRouter(const PointerRouter& router) {
    // If a second router was registered before the first went away, clearing for the first leaves
    // the second in place.
    if (router_ == &router) {
        router_ = nullptr;
    }
}

// Edges and motion start from zero while the held state carries over. A key fed down before frame
// 1 and up before frame 3 reads pressed in 1, held in 1 and 2, released in 3.
void Input::OnInput() {
    pressed_.reset();
    released_.reset();
    mousePressed_.reset();
    mouseReleased_.reset();
    mouseDelta_ = {};
    for (auto& [id, pointer] : pointers_) {
        pointer.pressedThisFrame = false;
        pointer.releasedThisFrame = false;
    }
    // What a widget feeds while it handles an event (a test that presses a key from a
    // click) belongs to the next frame, so take this frame's batch first.
    std::vector<Fed> batch;
    // The swap also keeps the loop valid: a Feed* call from the router grows fed_, not the vector
    // being iterated.
    batch.swap(fed_);
    for (const Fed& fed : batch) {
        Apply(fed);
    }
}

void Input::Apply(const Fed& fed) {
    switch (fed.kind) {
        case Kind::KeyDown:
            ApplyKey(fed.key, true);
            return;
        case Kind::KeyUp:
            ApplyKey(fed.key, false);
            return;
        case Kind::PointerDown:
            ApplyPointerDown(fed.pointerId, fed.position);
            return;
        case Kind::PointerMove:
            ApplyPointerMove(fed.pointerId, fed.position);
            return;
        case Kind::PointerUp:
            ApplyPointerUp(fed.pointerId, fed.position);
            return;
        case Kind::CancelPointers:
            // CancelPointer changes flags but adds and erases no entry, so the iteration stays
            // valid.
            for (auto& [id, pointer] : pointers_) {
                if (pointer.held) {
                    CancelPointer(id, pointer);
                }
            }
            return;
        case Kind::MouseDown:
            ApplyMouseButton(fed.pointerId, true);
            return;
        case Kind::MouseUp:
            ApplyMouseButton(fed.pointerId, false);
            return;
        case Kind::MouseMotion:
            // Motions of (3, 0) and (2, -1) in one batch give a delta of (5, -1).
            mouseDelta_ = mouseDelta_ + fed.position;
            return;
    }
}

void Input::ApplyMouseButton(int button, bool down) {
    // A negative number becomes a huge unsigned one, so the single upper bound below rejects both
    // ends.
    const auto index = static_cast<std::size_t>(button);
    if (index >= kMouseButtonCount || mouseHeld_.test(index) == down) {
        return;
    }
    mouseHeld_.set(index, down);
    (down ? mousePressed_ : mouseReleased_).set(index);
}

void Input::ApplyKey(KeyCode key, bool down) {
    const std::size_t index = Index(key);
    // The range check must come before test, which throws for an index outside the bitset. An
    // unchanged state returns early, so a repeat sets no edge.
    if (key == KeyCode::None || index >= kKeyCodeCount || held_.test(index) == down) {
        return;
    }
    held_.set(index, down);
    (down ? pressed_ : released_).set(index);
}

void Input::ApplyPointerDown(int pointerId, Vector2 position) {
    Pointer& pointer = pointers_[pointerId];
    // A second press without a release leaves both edge flags set for this frame, and the router
    // gets a cancel at the old position before the new press.
    if (pointer.held) {
        CancelPointer(pointerId, pointer);
    }
    pointer.position = position;
    pointer.held = true;
    pointer.pressedThisFrame = true;
    lastPosition_ = position;
    // Routing comes last, so a handler that asks PointerHeld or PointerPosition already sees this
    // press.
    if (router_ != nullptr) {
        router_->RoutePointerDown({pointerId, position, {}});
    }
}

void Input::ApplyPointerMove(int pointerId, Vector2 position) {
    Pointer& pointer = pointers_[pointerId];
    // Taken before the position is overwritten: from (100, 40) to (130, 50) the drag carries (30,
    // 10).
    const Vector2 delta = position - pointer.position;
    pointer.position = position;
    lastPosition_ = position;
    if (pointer.held && router_ != nullptr) {
        router_->RoutePointerDrag({pointerId, position, delta});
    }
}

void Input::ApplyPointerUp(int pointerId, Vector2 position) {
    Pointer& pointer = pointers_[pointerId];
    const Vector2 delta = position - pointer.position;
    pointer.position = position;
    lastPosition_ = position;
    if (!pointer.held) {
        return;
    }
    pointer.held = false;
    pointer.releasedThisFrame = true;
    if (router_ != nullptr) {
        router_->RoutePointerUp({pointerId, position, delta});
    }
}

void Input::CancelPointer(int pointerId, Pointer& pointer) {
    // A cancel brings no position of its own, so the last known one is routed with a zero delta.
    // Scripts polling PointerReleasedThisFrame see it as a release; only the router can tell the
    // two apart.
    pointer.held = false;
    pointer.releasedThisFrame = true;
    if (router_ != nullptr) {
        router_->RoutePointerCancel({pointerId, pointer.position, {}});
    }
}

}  // namespace engine
