#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/PointerEvent.h"
#include "platform/engine/input/KeyCode.h"

namespace engine {

class Engine;
class PointerRouter;

// The mouse's buttons, told apart: only the left one presses pointer 0 (the mouse as a
// finger, for the interface); all three are read as buttons.
enum class MouseButton : std::uint8_t { Left, Right, Middle };
inline constexpr std::size_t kMouseButtonCount = 3;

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
//
// A desktop has a mouse as well: pointer 0 is the mouse (its left button presses it), and
// beside it the host feeds the three buttons and the mouse's relative motion, which keep
// coming while the cursor is locked (hidden and held in the window for looking around,
// as first-person games on a desktop do). The game asks for the lock (SetCursorLocked);
// the host applies it, and while it holds the host feeds no pointer 0 at all, so a shot
// fired with the left button never clicks a widget under the hidden cursor.
class Input final : public EngineSystem {
public:
    // The mouse's pointer; every other pointer is a finger on a touch screen.
    static constexpr int kMousePointer = 0;
    static constexpr bool IsFinger(int pointerId) { return pointerId != kMousePointer; }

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
    void FeedMouseButtonDown(MouseButton button);
    void FeedMouseButtonUp(MouseButton button);
    // Relative motion in pixels, x right and y up; summed over the frame.
    void FeedMouseMotion(Vector2 delta);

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

    bool MouseButtonHeld(MouseButton button) const;
    bool MouseButtonPressedThisFrame(MouseButton button) const;
    bool MouseButtonReleasedThisFrame(MouseButton button) const;
    // The mouse's motion fed for this frame, in pixels (x right, y up).
    Vector2 MouseDelta() const { return mouseDelta_; }

    // Whether the game wants the cursor locked for looking; the host applies it at once.
    // It holds until the game sets it again, so whoever locks it frees it when it goes.
    void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool CursorLocked() const { return cursorLocked_; }

    // ----- the interface library -----
    void SetPointerRouter(PointerRouter* router) { router_ = router; }
    // Unregisters `router` if it is the registered one (a router going away).
    void ClearPointerRouter(const PointerRouter& router);
    PointerRouter* GetPointerRouter() const { return router_; }

    void OnInput() override;

private:
    enum class Kind {
        KeyDown,
        KeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        CancelPointers,
        MouseDown,
        MouseUp,
        MouseMotion
    };
    struct Fed {
        Kind kind;
        KeyCode key = KeyCode::None;
        int pointerId = 0;  // the mouse button for MouseDown and MouseUp
        Vector2 position;   // the motion for MouseMotion
    };
    struct Pointer {
        Vector2 position;
        bool held = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
    };

    void Apply(const Fed& fed);
    void ApplyKey(KeyCode key, bool down);
    void ApplyMouseButton(int button, bool down);
    void ApplyPointerDown(int pointerId, Vector2 position);
    void ApplyPointerMove(int pointerId, Vector2 position);
    void ApplyPointerUp(int pointerId, Vector2 position);
    void CancelPointer(int pointerId, Pointer& pointer);
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

    std::vector<Fed> fed_;
    std::bitset<kKeyCodeCount> held_;
    std::bitset<kKeyCodeCount> pressed_;
    std::bitset<kKeyCodeCount> released_;
    std::bitset<kMouseButtonCount> mouseHeld_;
    std::bitset<kMouseButtonCount> mousePressed_;
    std::bitset<kMouseButtonCount> mouseReleased_;
    Vector2 mouseDelta_;
    bool cursorLocked_ = false;
    std::map<int, Pointer> pointers_;
    Vector2 lastPosition_;
    PointerRouter* router_ = nullptr;
};

}  // namespace engine
