/*
 * Checks how input fed between frames turns into the state a frame sees. Feed calls only queue;
 * the engine step applies them in order, updates held, pressed and released, and passes pointer
 * events to the registered router. Tests therefore feed, step a frame, then read, and a further
 * step shows what lasts a single frame. Mouse buttons and mouse motion are kept apart from
 * pointers and are not routed.
 */
#include "platform/engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/input/PointerRouter.h"

namespace {

using engine::Engine;
using engine::Input;
using engine::KeyCode;
using engine::PointerEvent;
using engine::Vector2;

// The length has no bearing on the results here: input state changes by the step, not by the time
// it covers.
constexpr float kFrame = 1.0f / 60.0f;

// What a component sees of a key during a frame: held, pressed, released.
std::string KeySeen(const Input& input, KeyCode key) {
    // Each flag has a fixed place, with '-' for false, so one comparison checks all three: "-PR"
    // is a key pressed and released in the same frame and no longer held.
    std::string seen;
    seen += input.KeyHeld(key) ? 'H' : '-';
    seen += input.KeyPressedThisFrame(key) ? 'P' : '-';
    seen += input.KeyReleasedThisFrame(key) ? 'R' : '-';
    return seen;
}

// Each test gets a fresh engine, so no key or pointer state carries over from another test.
class InputFrames : public ::testing::Test {
protected:
    void Frame() { engine.Step(kFrame); }
    // The leading `::` is needed: inside the class the plain name finds this one-argument member
    // and hides the free function.
    std::string KeySeen(KeyCode key) const { return ::KeySeen(input, key); }

    Engine engine;
    // Must stay below `engine`: members are initialised in the order they are declared, and this
    // reference is taken from the engine.
    Input& input = engine.Service<Input>();
};

TEST_F(InputFrames, KeyPressedThisFrameLastsExactlyOneFrame) {
    input.FeedKeyDown(KeyCode::Y);
    EXPECT_EQ(KeySeen(KeyCode::Y), "---") << "nothing changes before the input step";

    Frame();
    EXPECT_EQ(KeySeen(KeyCode::Y), "HP-");
    Frame();
    EXPECT_EQ(KeySeen(KeyCode::Y), "H--") << "held, but no longer pressed this frame";

    input.FeedKeyUp(KeyCode::Y);
    Frame();
    EXPECT_EQ(KeySeen(KeyCode::Y), "--R");
    Frame();
    EXPECT_EQ(KeySeen(KeyCode::Y), "---");
    EXPECT_EQ(KeySeen(KeyCode::N), "---") << "other keys are untouched";
}

// Two components read the same key in one frame. If reading used up the press, the second one
// would miss it.
TEST_F(InputFrames, KeyStateReadsTheSameInEveryUpdateOfTheFrame) {
    struct Reader : engine::Component {
        std::vector<bool>* seen = nullptr;
        void OnUpdate() override {
            seen->push_back(GetEngine().Service<Input>().KeyPressedThisFrame(KeyCode::N));
        }
    };
    std::vector<bool> seen;
    // The callback sets `seen` while the component is being added, before a frame can run OnUpdate
    // and write through the pointer.
    engine.CreateObject("First").AddComponent<Reader>([&](Reader& r) { r.seen = &seen; });
    engine.CreateObject("Second").AddComponent<Reader>([&](Reader& r) { r.seen = &seen; });

    input.FeedKeyDown(KeyCode::N);
    Frame();
    Frame();
    // Two readings a frame: both see the press in the first frame, and neither sees it in the
    // second, where the key is merely held.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false, false}));
}

TEST(InputKeys, EventsBetweenTwoFramesAreAppliedInOrder) {
    struct Case {
        const char* what;
        std::vector<bool> downs;  // fed in this order between two frames
        std::string seen;
    };
    // A frame may cover several changes of one key. The flags keep a press or release that
    // happened on the way, while held tells how it ended: down, up, down gives "HPR". An event
    // that changes nothing, such as a repeated down or an up without a down, sets no flag.
    const Case cases[] = {
        {"tap between frames", {true, false}, "-PR"},
        {"release then press again", {true, false, true}, "HPR"},
        {"system key repeat", {true, true, true}, "HP-"},
        {"release of a key not down", {false}, "---"},
    };
    for (const Case& c : cases) {
        // A new engine for each case, since several of them end with the key still held.
        Engine fresh;
        Input& keys = fresh.Service<Input>();
        for (const bool down : c.downs) {
            down ? keys.FeedKeyDown(KeyCode::Escape) : keys.FeedKeyUp(KeyCode::Escape);
        }
        fresh.Step(kFrame);
        EXPECT_EQ(KeySeen(keys, KeyCode::Escape), c.seen) << c.what;
    }
}

// None stands for no key, so feeding it must not count for AnyKeyHeld either.
TEST_F(InputFrames, NoneKeyIsNeverHeld) {
    input.FeedKeyDown(KeyCode::None);
    Frame();
    EXPECT_FALSE(input.KeyHeld(KeyCode::None));
    EXPECT_FALSE(input.AnyKeyHeld());
}

// Writes every routed event as "<kind> <id> (x, y) d(dx, dy)".
class RouterLog : public engine::PointerRouter {
public:
    std::vector<std::string> lines;

    void RoutePointerDown(const PointerEvent& e) override { Note("down", e); }
    void RoutePointerDrag(const PointerEvent& e) override { Note("drag", e); }
    void RoutePointerUp(const PointerEvent& e) override { Note("up", e); }
    void RoutePointerCancel(const PointerEvent& e) override { Note("cancel", e); }

private:
    void Note(const char* kind, const PointerEvent& e) {
        // The casts drop any fraction, which keeps the lines short; the tests feed whole numbers,
        // so nothing is lost.
        lines.push_back(std::string(kind) + " " + std::to_string(e.pointerId) + " (" +
                        std::to_string(static_cast<int>(e.position.x)) + ", " +
                        std::to_string(static_cast<int>(e.position.y)) + ") d(" +
                        std::to_string(static_cast<int>(e.delta.x)) + ", " +
                        std::to_string(static_cast<int>(e.delta.y)) + ")");
    }
};

TEST_F(InputFrames, PointerEventsReachTheRouterInTheInputStepInOrderWithDeltas) {
    RouterLog router;
    input.SetPointerRouter(&router);

    // This move also gives pointer 0 an earlier position, yet the press at (10, 20) must report a
    // delta of zero and not the jump from (5, 5).
    input.FeedPointerMove(0, {5, 5});  // hovering: tracked, not routed
    input.FeedPointerDown(0, {10, 20});
    input.FeedPointerDown(1, {300, 40});
    input.FeedPointerMove(0, {15, 18});
    input.FeedPointerUp(0, {16, 18});
    EXPECT_TRUE(router.lines.empty()) << "routing waits for the input step";

    Frame();
    // Deltas count from the same pointer's previous event, whatever other pointers do in between:
    // the drag is (15 - 10, 18 - 20) = (5, -2), and the release then moves only (16 - 15, 18 - 18)
    // = (1, 0).
    EXPECT_EQ(router.lines, (std::vector<std::string>{
                                "down 0 (10, 20) d(0, 0)",
                                "down 1 (300, 40) d(0, 0)",
                                "drag 0 (15, 18) d(5, -2)",
                                "up 0 (16, 18) d(1, 0)",
                            }));
    EXPECT_FALSE(input.PointerHeld(0));
    EXPECT_TRUE(input.PointerPressedThisFrame(0));
    EXPECT_TRUE(input.PointerReleasedThisFrame(0));
    EXPECT_TRUE(input.PointerHeld(1));
    EXPECT_EQ(input.HeldPointers(), std::vector<int>{1});
    EXPECT_EQ(input.PointerPosition(0), (Vector2{16, 18}));
    // The last position belongs to the latest event, here pointer 0's release, although pointer 1
    // is the one still held.
    EXPECT_EQ(input.LastPointerPosition(), (Vector2{16, 18}));

    Frame();
    EXPECT_FALSE(input.PointerPressedThisFrame(1)) << "pressed lasts one frame for pointers too";
    EXPECT_TRUE(input.PointerHeld(1));
    // The router is a local of the test while `input` belongs to the fixture and outlives it, so
    // it is unregistered before it goes out of scope.
    input.SetPointerRouter(nullptr);
}

TEST_F(InputFrames, LostReleasesAreCancelledNotClicked) {
    RouterLog router;
    input.SetPointerRouter(&router);
    input.FeedPointerDown(2, {1, 1});
    input.FeedPointerDown(2, {50, 60});  // the release of the first press never came
    input.FeedPointerUp(3, {7, 7});      // never pressed: only moves
    input.FeedCancelPointers();
    Frame();
    // The second down of pointer 2 first cancels the press before it, at the old position (1, 1),
    // so downs and ends stay paired. A cancel rather than an up keeps a lost release from passing
    // for a click. Pointer 3 leaves no line, as it had no press to end.
    EXPECT_EQ(router.lines, (std::vector<std::string>{
                                "down 2 (1, 1) d(0, 0)",
                                "cancel 2 (1, 1) d(0, 0)",
                                "down 2 (50, 60) d(0, 0)",
                                "cancel 2 (50, 60) d(0, 0)",
                            }));
    EXPECT_TRUE(input.HeldPointers().empty());
    EXPECT_EQ(input.PointerPosition(3), (Vector2{7, 7}));
    input.SetPointerRouter(nullptr);
}

// The router feeds a key from inside the input step. Were it applied at once, the state could
// change halfway through a frame; instead it is queued and counts as pressed in the frame after.
TEST_F(InputFrames, WhatIsFedWhileRoutingWaitsForTheNextFrame) {
    struct Refeeding : RouterLog {
        Input* input = nullptr;
        void RoutePointerDown(const PointerEvent& e) override {
            RouterLog::RoutePointerDown(e);
            input->FeedKeyDown(KeyCode::Space);
        }
    } router;
    router.input = &input;
    input.SetPointerRouter(&router);
    input.FeedPointerDown(0, {1, 1});
    Frame();
    EXPECT_FALSE(input.KeyHeld(KeyCode::Space));
    Frame();
    EXPECT_TRUE(input.KeyPressedThisFrame(KeyCode::Space));
    input.SetPointerRouter(nullptr);
}

// Clearing names the router to remove, so one that goes away late cannot unregister another that
// has taken its place.
TEST_F(InputFrames, ClearingAnotherRouterKeepsTheRegisteredOne) {
    RouterLog registered;
    RouterLog other;
    input.SetPointerRouter(&registered);
    input.ClearPointerRouter(other);
    EXPECT_EQ(input.GetPointerRouter(), &registered);
    input.ClearPointerRouter(registered);
    EXPECT_EQ(input.GetPointerRouter(), nullptr);
}

}  // namespace

namespace {

using engine::MouseButton;

TEST_F(InputFrames, MouseButtonsAreToldApartAndItsMotionIsSummedPerFrame) {
    input.FeedMouseButtonDown(MouseButton::Right);
    input.FeedMouseButtonDown(MouseButton::Right);  // a second down is no new press
    input.FeedMouseMotion({3.0f, 1.0f});
    input.FeedMouseMotion({-1.0f, 2.0f});
    Frame();
    EXPECT_TRUE(input.MouseButtonHeld(MouseButton::Right));
    EXPECT_TRUE(input.MouseButtonPressedThisFrame(MouseButton::Right));
    EXPECT_FALSE(input.MouseButtonHeld(MouseButton::Left));
    // The two motions add up: 3 - 1 = 2 across and 1 + 2 = 3 up.
    EXPECT_EQ(input.MouseDelta(), (Vector2{2.0f, 3.0f}));
    // Mouse buttons are not pointers: nothing was pressed for the interface.
    EXPECT_TRUE(input.HeldPointers().empty());

    input.FeedMouseButtonUp(MouseButton::Right);
    Frame();
    EXPECT_FALSE(input.MouseButtonHeld(MouseButton::Right));
    EXPECT_TRUE(input.MouseButtonReleasedThisFrame(MouseButton::Right));
    // The sum starts again from zero with each step, so a frame without motion reads as no
    // movement instead of repeating the last one.
    EXPECT_EQ(input.MouseDelta(), (Vector2{0.0f, 0.0f}));
    Frame();
    EXPECT_FALSE(input.MouseButtonReleasedThisFrame(MouseButton::Right));
}

}  // namespace
