/*
 * Each SDL event enters through Translate, which either feeds the engine's Input and returns None
 * or hands back an action for the host to carry out. Losing focus does both: everything held is
 * let go, then the host is told. The class remembers which keys, buttons, fingers and mouse press
 * are down, so that later releases match what was fed and ReleaseEverything can undo it. Positions
 * depend on the sizes last given to SetWindowSize, so that call has to come before the first
 * pointer event and again after each resize.
 */
#include "platform/engine/host/SdlEvents.h"

#include <algorithm>
#include <utility>

#include "platform/engine/input/Input.h"

namespace engine::host {
namespace {

// Holds the keys that the letter and digit ranges in KeyFromSdl don't cover. A key missing from
// both yields nothing, and Key then drops its event.
constexpr std::pair<SDL_Keycode, KeyCode> kNamedKeys[] = {
    {SDLK_F1, KeyCode::F1},
    {SDLK_F2, KeyCode::F2},
    {SDLK_F3, KeyCode::F3},
    {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5},
    {SDLK_F6, KeyCode::F6},
    {SDLK_F7, KeyCode::F7},
    {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9},
    {SDLK_F10, KeyCode::F10},
    {SDLK_F11, KeyCode::F11},
    {SDLK_F12, KeyCode::F12},
    {SDLK_SPACE, KeyCode::Space},
    {SDLK_RETURN, KeyCode::Return},
    {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_AC_BACK, KeyCode::Escape},  // a phone's back button
    {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_TAB, KeyCode::Tab},
    {SDLK_DELETE, KeyCode::Delete},
    {SDLK_INSERT, KeyCode::Insert},
    {SDLK_HOME, KeyCode::Home},
    {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},
    {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_MINUS, KeyCode::Minus},
    {SDLK_EQUALS, KeyCode::Equals},
    {SDLK_LEFTBRACKET, KeyCode::LeftBracket},
    {SDLK_RIGHTBRACKET, KeyCode::RightBracket},
    {SDLK_SEMICOLON, KeyCode::Semicolon},
    {SDLK_QUOTE, KeyCode::Quote},
    {SDLK_COMMA, KeyCode::Comma},
    {SDLK_PERIOD, KeyCode::Period},
    {SDLK_SLASH, KeyCode::Slash},
    {SDLK_BACKSLASH, KeyCode::Backslash},
    {SDLK_BACKQUOTE, KeyCode::BackQuote},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
    {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus},
    {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_0, KeyCode::Keypad0},
    {SDLK_KP_1, KeyCode::Keypad1},
    {SDLK_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, KeyCode::Keypad3},
    {SDLK_KP_4, KeyCode::Keypad4},
    {SDLK_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, KeyCode::Keypad6},
    {SDLK_KP_7, KeyCode::Keypad7},
    {SDLK_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, KeyCode::Keypad9},
};

std::optional<engine::MouseButton> ButtonFromSdl(std::uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return engine::MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return engine::MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return engine::MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Letters and digits are converted by their distance from the first of their range: SDLK_c is 2
// past SDLK_a, so it becomes KeyCode::A + 2. This needs KeyCode to list A to Z, and Alpha0 to
// Alpha9, consecutively and in that order.
std::optional<KeyCode> KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    for (const auto& [sdl, code] : kNamedKeys) {
        if (sdl == key) {
            return code;
        }
    }
    return std::nullopt;
}

// Sizes are raised to at least 1 because ToPixels and MouseMotion divide by the window's size,
// which would otherwise fail on a zero width or height.
void SdlEvents::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth,
                              int pixelHeight) {
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    pixelWidth_ = std::max(pixelWidth, 1);
    pixelHeight_ = std::max(pixelHeight, 1);
}

// Scales by pixels per window unit, then flips y. With a 1280x720 window drawn at 2560x1440, the
// point (100, 50) becomes (200, 1440 - 100) = (200, 1340).
Vector2 SdlEvents::ToPixels(float windowX, float windowY) const {
    const float scaleX = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
    const float scaleY = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
    // The centre of the pixel the point falls in, counted from the bottom.
    return {windowX * scaleX, static_cast<float>(pixelHeight_) - windowY * scaleY};
}

HostAction SdlEvents::Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return HostAction::Quit;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return HostAction::Quit;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    // The action carries no size: positions keep the old scale until the host
                    // calls SetWindowSize.
                    return HostAction::Resized;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    ReleaseEverything();
                    return HostAction::FocusLost;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return HostAction::FocusGained;
                default:
                    return HostAction::None;
            }
        case SDL_KEYDOWN:
            return Key(event.key, true);
        case SDL_KEYUP:
            return Key(event.key, false);
        case SDL_MOUSEBUTTONDOWN:
            MouseButton(event.button, true);
            return HostAction::None;
        case SDL_MOUSEBUTTONUP:
            MouseButton(event.button, false);
            return HostAction::None;
        case SDL_MOUSEMOTION:
            MouseMotion(event.motion);
            return HostAction::None;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(event.tfinger);
            return HostAction::None;
        default:
            return HostAction::None;
    }
}

HostAction SdlEvents::Key(const SDL_KeyboardEvent& key, bool down) {
    // Only presses are tested for repeat, so a release always goes on to the checks below.
    if (down && key.repeat != 0) {
        return HostAction::None;
    }
    const bool fullscreenKey =
        key.keysym.sym == SDLK_F11 ||
        ((key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) &&
         (key.keysym.mod & KMOD_ALT) != 0);
    if (fullscreenKey) {
        // The window's business: the game never sees it.
        return down ? HostAction::ToggleFullscreen : HostAction::None;
    }
    const std::optional<KeyCode> code = KeyFromSdl(key.keysym.sym);
    if (!code) {
        return HostAction::None;
    }
    if (down) {
        input_.FeedKeyDown(*code);
        // Only the presence of an entry matters, since a release erases it; ReleaseEverything
        // feeds a key up for whatever is still here.
        held_[*code] = true;
    } else {
        input_.FeedKeyUp(*code);
        held_.erase(*code);
    }
    return HostAction::None;
}

void SdlEvents::MouseButton(const SDL_MouseButtonEvent& button, bool down) {
    // Without this check a single tap would arrive twice, as pointer 0 and as its finger's own
    // pointer.
    if (button.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    const std::optional<engine::MouseButton> which = ButtonFromSdl(button.button);
    if (!which) {
        return;
    }
    // One bit per button, placed by its enum value; ReleaseEverything walks the same numbering to
    // turn bits back into buttons.
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(*which));
    if (down) {
        input_.FeedMouseButtonDown(*which);
        heldButtons_ = static_cast<std::uint8_t>(heldButtons_ | bit);
    } else {
        input_.FeedMouseButtonUp(*which);
        heldButtons_ = static_cast<std::uint8_t>(heldButtons_ & ~bit);
    }
    if (*which != engine::MouseButton::Left) {
        return;
    }
    const Vector2 at = ToPixels(static_cast<float>(button.x), static_cast<float>(button.y));
    // A press depends on the lock, but a release depends only on whether a pointer press was fed.
    // So a press begun before the lock still gets its release, and a release after
    // ReleaseEverything, or after a press made under the lock, feeds no stray pointer up.
    if (down && !cursorLocked_) {
        input_.FeedPointerDown(0, at);
        mousePointerDown_ = true;
    } else if (!down && mousePointerDown_) {
        input_.FeedPointerUp(0, at);
        mousePointerDown_ = false;
    }
}

void SdlEvents::MouseMotion(const SDL_MouseMotionEvent& motion) {
    if (motion.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    const float scaleX = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
    const float scaleY = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
    // The mouse looks only while the host holds it; a free mouse is a pointer and nothing
    // else, so the view stays put until the lock is granted.
    if (cursorLocked_) {
        // Relative motion is scaled like positions but has no origin to subtract from, so y is
        // only negated, as SDL's grows downward: at two pixels per unit, a move of (3, 4) is fed
        // as (6, -8).
        input_.FeedMouseMotion(
            {static_cast<float>(motion.xrel) * scaleX, -static_cast<float>(motion.yrel) * scaleY});
    }
    // A drag that began before the lock keeps moving its pointer until the button is released.
    if (!cursorLocked_ || mousePointerDown_) {
        input_.FeedPointerMove(0, ToPixels(static_cast<float>(motion.x), static_cast<float>(motion.y)));
    }
}

int SdlEvents::PointerOf(SDL_FingerID finger, bool create) {
    const auto found = fingers_.find(finger);
    if (found != fingers_.end()) {
        return found->second;
    }
    if (!create) {
        return -1;
    }
    // The lowest number no finger holds now, from 1 (0 is the mouse).
    int id = 1;
    // The map is ordered by SDL's finger id, not by our numbers, so each time a number proves
    // taken the scan starts over. If the fingers hold 2 and then 1 in map order, 1 is taken, 2 is
    // found taken on the second pass, and the third pass settles on 3; a single pass would hand
    // out 2 twice.
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& [other, number] : fingers_) {
            if (number == id) {
                taken = true;
                ++id;
                break;
            }
        }
    }
    fingers_[finger] = id;
    return id;
}

void SdlEvents::Finger(const SDL_TouchFingerEvent& finger) {
    // SDL gives finger positions as fractions of the window from the top left, so they are scaled
    // by the drawable size directly rather than through ToPixels. On a 2000x1000 drawable, (0.25,
    // 0.25) becomes (500, 750).
    const Vector2 at{finger.x * static_cast<float>(pixelWidth_),
                     (1.0f - finger.y) * static_cast<float>(pixelHeight_)};
    if (finger.type == SDL_FINGERDOWN) {
        input_.FeedPointerDown(PointerOf(finger.fingerId, true), at);
        return;
    }
    // Only a finger going down gets a number. One that ReleaseEverything forgot is ignored until
    // it touches again.
    const int id = PointerOf(finger.fingerId, false);
    if (id < 0) {
        return;  // a finger that went down before the window had focus
    }
    if (finger.type == SDL_FINGERMOTION) {
        input_.FeedPointerMove(id, at);
        return;
    }
    input_.FeedPointerUp(id, at);
    // Erased only after the release is fed, which frees the number for the next finger.
    fingers_.erase(finger.fingerId);
}

void SdlEvents::ReleaseEverything() {
    for (const auto& [key, held] : held_) {
        input_.FeedKeyUp(key);
    }
    held_.clear();
    for (unsigned button = 0; button < kMouseButtonCount; ++button) {
        if ((heldButtons_ & (1u << button)) != 0) {
            input_.FeedMouseButtonUp(static_cast<engine::MouseButton>(button));
        }
    }
    heldButtons_ = 0;
    // Pointers are cancelled rather than released, so no widget takes this for a click. Clearing
    // the flag and the finger map afterwards keeps late releases from reaching the game as pointer
    // ups.
    input_.FeedCancelPointers();
    mousePointerDown_ = false;
    fingers_.clear();
}

}  // namespace engine::host
