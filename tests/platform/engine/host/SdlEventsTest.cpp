/*
 * Builds SDL events by hand, passes them through SdlEvents::Translate and checks what the engine's
 * Input reports, so no window or device is involved. Small builder functions fill in the events,
 * and a table of cases lists events together with the checks that must hold afterwards. The order
 * is the same throughout: set the window size and any cursor lock, translate the events, run
 * Engine::Step, then query Input. Two further tests need several frames or care about the returned
 * HostAction, which the table expects to be None.
 */
#include "platform/engine/host/SdlEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/input/Input.h"

namespace {

using engine::KeyCode;
using engine::MouseButton;
using engine::Vector2;
using engine::host::HostAction;
using engine::host::SdlEvents;

// The position is in window coordinates, with y counted down from the top. `which` names the mouse
// behind the event; zero stands here for an ordinary one.
SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, int x, int y,
                           Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    return event;
}
SDL_Event Press(Uint8 button, int x, int y, Uint32 which = 0) {
    return MouseButtonEvent(SDL_MOUSEBUTTONDOWN, button, x, y, which);
}
SDL_Event Release(Uint8 button, int x, int y) {
    return MouseButtonEvent(SDL_MOUSEBUTTONUP, button, x, y);
}
// The relative part is what MouseDelta is built from. In a 640-wide window with 1280 pixels, moves
// of (3, 2) and (1, -1) add up to (4, 1), which is expected as (8, -2): doubled, with y flipped.
SDL_Event Motion(int x, int y, int xrel, int yrel) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = xrel;
    event.motion.yrel = yrel;
    return event;
}
// Unlike the mouse, a finger's position is a fraction of the window from 0 to 1, with y still
// counted down. The id is SDL's own and may be any number; Input shows small pointer numbers
// instead.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}
// A nonzero `repeat` marks the key-downs that come while a key stays held. `mod` carries the
// modifiers, so Alt+Enter is one event and needs no separate Alt press.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0, Uint16 mod = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}
SDL_Event Window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// One row of the table. All its events go in before a single Step, so `expect` sees their combined
// effect on one frame.
struct EventCase {
    // Becomes the suffix of the test's name, so GoogleTest needs it to be unique and free of
    // spaces and punctuation.
    const char* name;
    bool cursorLocked;
    std::vector<SDL_Event> events;
    std::function<void(const engine::Input&)> expect;
};

// A 640x360 window on a high-DPI screen: 1280x720 drawable pixels.
class SdlEventsCases : public ::testing::TestWithParam<EventCase> {};

TEST_P(SdlEventsCases, FeedTheEngineInItsOwnTerms) {
    const EventCase& c = GetParam();
    engine::Engine engine;
    auto& input = engine.Service<engine::Input>();
    SdlEvents events(input);
    events.SetWindowSize(640, 360, 1280, 720);
    events.SetCursorLocked(c.cursorLocked);
    for (const SDL_Event& event : c.events) {
        // Holds for ignored events too, such as an unmapped key. An event that asks something of
        // the host, like a resize, therefore can't be a row here.
        EXPECT_EQ(events.Translate(event), HostAction::None);
    }
    engine.Step(1.0f / 60.0f);
    c.expect(input);
}

INSTANTIATE_TEST_SUITE_P(
    SdlEvents, SdlEventsCases,
    ::testing::Values(
        EventCase{"TheLeftButtonPressesPointerZeroInPixelsFromTheBottom", false,
                  {Press(SDL_BUTTON_LEFT, 10, 20)},
                  [](const engine::Input& in) {
                      EXPECT_TRUE(in.PointerHeld(0));
                      // Two pixels per window unit: x is 10 * 2 = 20, and y is 720 - 20 * 2 = 680.
                      EXPECT_EQ(in.PointerPosition(0), (Vector2{20.0f, 680.0f}));
                      EXPECT_TRUE(in.MouseButtonPressedThisFrame(MouseButton::Left));
                  }},
        EventCase{"TheRightButtonIsAButtonNotAPress", false,
                  {Press(SDL_BUTTON_RIGHT, 10, 20), Press(SDL_BUTTON_MIDDLE, 10, 20)},
                  [](const engine::Input& in) {
                      // Only the left button doubles as pointer 0; the others show up as mouse
                      // buttons alone.
                      EXPECT_FALSE(in.PointerHeld(0));
                      EXPECT_TRUE(in.MouseButtonHeld(MouseButton::Right));
                      EXPECT_TRUE(in.MouseButtonHeld(MouseButton::Middle));
                      EXPECT_FALSE(in.MouseButtonHeld(MouseButton::Left));
                  }},
        EventCase{"WithTheCursorLockedTheMouseOnlyLooksAndFires", true,
                  {Press(SDL_BUTTON_LEFT, 320, 180), Motion(320, 180, 3, 2),
                   Motion(320, 180, 1, -1)},
                  [](const engine::Input& in) {
                      EXPECT_FALSE(in.PointerHeld(0));
                      EXPECT_TRUE(in.MouseButtonHeld(MouseButton::Left));
                      // Summed, in pixels, y up.
                      EXPECT_EQ(in.MouseDelta(), (Vector2{8.0f, -2.0f}));
                  }},
        EventCase{"AFreeMouseMovesThePointerAndNeverLooks", false,
                  {Motion(100, 200, 40, -30), Motion(120, 180, 20, -20)},
                  [](const engine::Input& in) {
                      // Until the lock holds (a browser grants it only at a click), moving
                      // the mouse must not turn the view.
                      EXPECT_EQ(in.MouseDelta(), (Vector2{0.0f, 0.0f}));
                  }},
        EventCase{"EachFingerIsItsOwnPointerFromOne", false,
                  {Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f), Finger(SDL_FINGERDOWN, 5, 1.0f, 0.0f),
                   Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f), Finger(SDL_FINGERUP, 5, 1.0f, 0.0f),
                   Finger(SDL_FINGERDOWN, 9, 0.0f, 1.0f)},
                  [](const engine::Input& in) {
                      // Finger 77 came first and is 1, finger 5 was 2 until it lifted, and finger
                      // 9 then got 2.
                      EXPECT_EQ(in.HeldPointers(), (std::vector<int>{1, 2}));
                      // The position follows the later motion event: half of 1280 and half of 720.
                      EXPECT_EQ(in.PointerPosition(1), (Vector2{640.0f, 360.0f}));
                      // The second finger let go; the next one takes its free number.
                      EXPECT_EQ(in.PointerPosition(2), (Vector2{0.0f, 0.0f}));
                      // Zero stays reserved for the mouse, so a touch can't be mistaken for a
                      // click.
                      EXPECT_FALSE(in.PointerHeld(0));
                  }},
        EventCase{"MouseEventsMadeUpFromTouchesAreDropped", false,
                  {Press(SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID)},
                  [](const engine::Input& in) {
                      // SDL can report a touch a second time as a mouse event marked
                      // SDL_TOUCH_MOUSEID. Letting it through would count one touch as two
                      // pointers.
                      EXPECT_FALSE(in.PointerHeld(0));
                      EXPECT_FALSE(in.MouseButtonHeld(MouseButton::Left));
                  }},
        EventCase{"AKeyRepeatIsNoNewPressAndLettersAndDigitsMap", false,
                  {Key(SDL_KEYDOWN, SDLK_w), Key(SDL_KEYDOWN, SDLK_w, 1),
                   Key(SDL_KEYDOWN, SDLK_3), Key(SDL_KEYDOWN, SDLK_ESCAPE),
                   Key(SDL_KEYUP, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_CAPSLOCK)},
                  [](const engine::Input& in) {
                      EXPECT_TRUE(in.KeyHeld(KeyCode::W));
                      EXPECT_TRUE(in.KeyHeld(KeyCode::Alpha3));
                      // Escape went down and up before the Step, yet the press still registers
                      // although the key is no longer held. A quick tap isn't lost between frames.
                      EXPECT_TRUE(in.KeyPressedThisFrame(KeyCode::Escape));
                      EXPECT_FALSE(in.KeyHeld(KeyCode::Escape));
                  }}),
    [](const ::testing::TestParamInfo<EventCase>& tested) { return std::string(tested.param.name); });

TEST(SdlEvents, WindowEventsComeBackAsActionsAndFocusLossLetsGoOfEverything) {
    engine::Engine engine;
    auto& input = engine.Service<engine::Input>();
    SdlEvents events(input);
    events.SetWindowSize(640, 360, 640, 360);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(events.Translate(quit), HostAction::Quit);
    // Closing the window and SDL's own quit event lead to the same action.
    EXPECT_EQ(events.Translate(Window(SDL_WINDOWEVENT_CLOSE)), HostAction::Quit);
    EXPECT_EQ(events.Translate(Window(SDL_WINDOWEVENT_SIZE_CHANGED)), HostAction::Resized);
    // F11 and Alt+Enter are the window's: the game never sees them.
    EXPECT_EQ(events.Translate(Key(SDL_KEYDOWN, SDLK_F11)), HostAction::ToggleFullscreen);
    EXPECT_EQ(events.Translate(Key(SDL_KEYDOWN, SDLK_RETURN, 0, KMOD_LALT)),
              HostAction::ToggleFullscreen);

    // Hold one of each kind of input, so that the focus loss below has a key, two mouse buttons
    // and a finger to let go of.
    events.Translate(Key(SDL_KEYDOWN, SDLK_SPACE));
    events.Translate(Press(SDL_BUTTON_LEFT, 100, 100));
    events.Translate(Press(SDL_BUTTON_RIGHT, 100, 100));
    events.Translate(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(input.KeyHeld(KeyCode::F11));
    EXPECT_FALSE(input.KeyHeld(KeyCode::Return));
    EXPECT_TRUE(input.KeyHeld(KeyCode::Space));
    // The left button is pointer 0 and the finger pointer 1; the right button adds none.
    EXPECT_EQ(input.HeldPointers(), (std::vector<int>{0, 1}));

    // No release events follow in this test, so the focus loss by itself must clear what was held.
    // Otherwise a key released while another window has the focus would stay down.
    EXPECT_EQ(events.Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST)), HostAction::FocusLost);
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(input.KeyHeld(KeyCode::Space));
    EXPECT_FALSE(input.MouseButtonHeld(MouseButton::Left));
    EXPECT_FALSE(input.MouseButtonHeld(MouseButton::Right));
    EXPECT_TRUE(input.HeldPointers().empty());
}

TEST(SdlEvents, APressThatBeganBeforeTheLockStillGetsItsRelease) {
    engine::Engine engine;
    auto& input = engine.Service<engine::Input>();
    SdlEvents events(input);
    events.SetWindowSize(640, 360, 640, 360);
    // The player clicks "resume": the press goes to the button, then the level locks the
    // cursor before the button comes up.
    events.Translate(Press(SDL_BUTTON_LEFT, 100, 100));
    // Puts the press in a frame of its own, so the release below is seen in a later one, with the
    // lock already on.
    engine.Step(1.0f / 60.0f);
    events.SetCursorLocked(true);
    events.Translate(Release(SDL_BUTTON_LEFT, 100, 100));
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(input.PointerHeld(0));
    // If the lock simply cut the left button off from pointer 0, this release would be missed and
    // the pointer would stay held.
    EXPECT_TRUE(input.PointerReleasedThisFrame(0));
    // Later presses fire, and press nothing.
    events.Translate(Press(SDL_BUTTON_LEFT, 100, 100));
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(input.PointerHeld(0));
    EXPECT_TRUE(input.MouseButtonHeld(MouseButton::Left));
}

}  // namespace
