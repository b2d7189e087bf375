#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>

#include "platform/engine/core/Math.h"
#include "platform/engine/input/KeyCode.h"

namespace engine {
class Input;
}

namespace engine::host {

// The engine's key for an SDL key; nothing for a key the game does not know.
std::optional<KeyCode> KeyFromSdl(SDL_Keycode key);

// What an SDL event asks of the host beyond input.
enum class HostAction { None, Quit, Resized, ToggleFullscreen, FocusLost, FocusGained };

// Turns SDL's events into what engine::Input is fed, in the engine's terms:
//   - keys as KeyCodes (a key repeat is not a new press);
//   - the mouse as pointer 0, pressed by its left button only; all three buttons also as
//     mouse buttons, and its relative motion. While the cursor is locked for looking the
//     mouse feeds no pointer at all (only buttons and motion), except the release of a press
//     that began before the lock, so no widget is left pressed;
//   - each touch finger as its own pointer, numbered from 1 in the order they go down
//     (mouse events SDL makes up from touches are dropped: the finger already came);
//   - positions in drawable pixels with the origin at the bottom left (SDL gives window
//     coordinates from the top left; on a high-DPI screen a window point is several pixels).
// Window close, resizes, focus and the fullscreen keys (F11, Alt+Enter) come back as actions.
class SdlEvents {
public:
    explicit SdlEvents(Input& input) : input_(input) {}

    // The window's size in its own coordinates and in drawable pixels.
    void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // Whether the host holds the cursor locked now.
    void SetCursorLocked(bool locked) { cursorLocked_ = locked; }

    HostAction Translate(const SDL_Event& event);
    // The window lost focus (or something took the screen): every key, button and pointer
    // lets go without a click, so nothing is held when the player comes back.
    void ReleaseEverything();

    // Drawable pixels, bottom-left origin, for a point in window coordinates.
    Vector2 ToPixels(float windowX, float windowY) const;

private:
    HostAction Key(const SDL_KeyboardEvent& key, bool down);
    void MouseButton(const SDL_MouseButtonEvent& button, bool down);
    void MouseMotion(const SDL_MouseMotionEvent& motion);
    void Finger(const SDL_TouchFingerEvent& finger);
    int PointerOf(SDL_FingerID finger, bool create);

    Input& input_;
    int windowWidth_ = 1;
    int windowHeight_ = 1;
    int pixelWidth_ = 1;
    int pixelHeight_ = 1;
    bool cursorLocked_ = false;
    bool mousePointerDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    std::map<KeyCode, bool> held_;
    std::uint8_t heldButtons_ = 0;
};

}  // namespace engine::host
