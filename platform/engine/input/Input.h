#pragma once

#include <bitset>
#include <map>
#include <vector>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/PointerEvent.h"
#include "platform/engine/input/KeyCode.h"

namespace engine {

class Engine;
class PointerRouter;

// The keys and pointers (fingers, the mouse) of this frame. Reach it with
// engine.Service<Input>().
//
// The host, the runner and tests feed what happened with the Feed* calls, at any time on
// the main thread; nothing changes until the frame's input step (OnInput), which applies
// everything fed since the previous one in the order it was fed. So a key's state is the
// same for every component all frame long:
//   - KeyHeld: down now;
//   - KeyPressedThisFrame / KeyReleasedThisFrame: went down / up in this frame's input step,
//     and reads false again from the next frame's input step on.
// A key pressed and released between two frames reads pressed and released in the same
// frame, and not held.
//
// Pointer positions are in screen pixels with the origin at the bottom left. In the input
// step each press, move and release is also handed, in order, to the registered pointer
// router (the interface's widget router), which delivers it to the widget under the
// pointer. A pointer that is not pressed may still move (the mouse hovering): its position
// is tracked, but nothing is routed.
class Input final : public EngineSystem {
public:
    explicit Input(Engine& engine);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // ----- fed by the host, the runner and tests -----
    // A key that is already down stays down (a repeat from the system is not a new press);
    // releasing a key that is not down does nothing. KeyCode::None is ignored.
    void FeedKeyDown(KeyCode key);
    void FeedKeyUp(KeyCode key);
    // A press of a pointer that is already pressed first cancels the earlier press (its
    // release was lost), then presses again.
    void FeedPointerDown(int pointerId, Vector2 position);
    void FeedPointerMove(int pointerId, Vector2 position);
    // Releasing a pointer that is not pressed only moves it there.
    void FeedPointerUp(int pointerId, Vector2 position);
    // Every pressed pointer lets go without a click (focus lost, app sent to the background).
    void FeedCancelPointers();

    // ----- read by the game -----
    bool KeyHeld(KeyCode key) const;
    bool KeyPressedThisFrame(KeyCode key) const;
    bool KeyReleasedThisFrame(KeyCode key) const;
    bool AnyKeyHeld() const { return held_.any(); }
    bool AnyKeyPressedThisFrame() const { return pressed_.any(); }

    bool PointerHeld(int pointerId) const;
    bool PointerPressedThisFrame(int pointerId) const;
    bool PointerReleasedThisFrame(int pointerId) const;
    // Where that pointer was last seen; (0, 0) for one never seen.
    Vector2 PointerPosition(int pointerId) const;
    // Where the most recently fed pointer was last seen (the mouse position, on a desktop).
    Vector2 LastPointerPosition() const { return lastPosition_; }
    // Ids of the pointers held now, in increasing order.
    std::vector<int> HeldPointers() const;

    // ----- the interface library -----
    void SetPointerRouter(PointerRouter* router) { router_ = router; }
    // Unregisters `router` if it is the registered one (a router going away).
    void ClearPointerRouter(const PointerRouter& router);
    PointerRouter* GetPointerRouter() const { return router_; }

    void OnInput() override;

private:
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, CancelPointers };
    struct Fed {
        Kind kind;
        KeyCode key = KeyCode::None;
        int pointerId = 0;
        Vector2 position;
    };
    struct Pointer {
        Vector2 position;
        bool held = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
    };

    void Apply(const Fed& fed);
    void ApplyKey(KeyCode key, bool down);
    void ApplyPointerDown(int pointerId, Vector2 position);
    void ApplyPointerMove(int pointerId, Vector2 position);
    void ApplyPointerUp(int pointerId, Vector2 position);
    void CancelPointer(int pointerId, Pointer& pointer);
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

    std::vector<Fed> fed_;
    std::bitset<kKeyCodeCount> held_;
    std::bitset<kKeyCodeCount> pressed_;
    std::bitset<kKeyCodeCount> released_;
    std::map<int, Pointer> pointers_;
    Vector2 lastPosition_;
    PointerRouter* router_ = nullptr;
};

}  // namespace engine
