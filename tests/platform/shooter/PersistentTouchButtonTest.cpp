/*
 * Checks a fire button that follows the finger while held and goes back to a default place on
 * release. Simulated pointer input goes in through the Input service, a frame is stepped so the
 * button reacts, and the button's rectangle is then read. Its place is kept in anchored canvas
 * units while the finger moves in screen pixels, so the tests convert between the two.
 */
#include "platform/shooter/PersistentTouchButton.h"

#include <gtest/gtest.h>

#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

using engine::Vector2;
using shooter::PersistentTouchButton;

// The tolerance of 0.001 absorbs rounding in the conversions between canvas and screen.
void ExpectAt(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The in-level fire button on a 1920x1080 screen, at the centre of its canvas.
class FireButtonDrag : public ::testing::Test {
protected:
    void SetUp() override {
        screen.SetSize(1920, 1080);
        engine::SceneObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& object = canvas.CreateChild("FireButton");
        rect = &object.AddComponent<engine::RectTransform>([](engine::RectTransform& r) {
            r.SetSizeDelta({200, 200});
        });
        object.AddComponent<engine::Image>();
        button = &object.AddComponent<PersistentTouchButton>();
    }

    void Frame() { engine.Step(1.0f / 60.0f); }
    Vector2 OnScreen() const { return rect->AnchoredToScreenPosition(rect->AnchoredPosition()); }
    // Puts a finger on the button, moves it by `delta` pixels, and reports the button's place
    // while it is still held.
    Vector2 DragBy(Vector2 delta) {
        // The finger lands on the button's own place, as a press elsewhere could miss it.
        const Vector2 start = OnScreen();
        input.FeedPointerDown(0, start);
        Frame();
        EXPECT_TRUE(button->IsPressed());
        input.FeedPointerMove(0, start + delta);
        Frame();
        return rect->AnchoredPosition();
    }
    // The finger lifts where the button now is, and the frame lets the button handle the release.
    void Lift() {
        input.FeedPointerUp(0, OnScreen());
        Frame();
    }

    engine::Engine engine;
    engine::Screen& screen = engine.Service<engine::Screen>();
    engine::Input& input = engine.Service<engine::Input>();
    engine::RectTransform* rect = nullptr;
    PersistentTouchButton* button = nullptr;
};

TEST_F(FireButtonDrag, FollowsTheFingerAndReturnsToTheLayoutPlaceItStartedWith) {
    rect->SetAnchoredPosition({-55, 45});  // the stored layout, applied before it starts
    // The first frame starts the button and fixes its default, which is why the layout is set
    // before it.
    Frame();
    ExpectAt(button->DefaultPosition(), {-55, 45}, "the start place is the default");

    const Vector2 held = DragBy({120, -60});
    EXPECT_GT(held.x, -55.0f + 1.0f) << "moved right with the finger";
    EXPECT_LT(held.y, 45.0f - 1.0f) << "and down";
    // Both places are turned into pixels first, so the comparison holds whatever scale the canvas
    // has.
    ExpectAt(rect->AnchoredToScreenPosition(held) - rect->AnchoredToScreenPosition({-55, 45}),
             {120, -60}, "by exactly the finger's movement");
    Lift();
    EXPECT_FALSE(button->IsPressed());
    ExpectAt(rect->AnchoredPosition(), {-55, 45}, "back home on release");
}

TEST_F(FireButtonDrag, TheCurrentAnchoredPositionBecomesTheNewDefault) {
    Frame();
    rect->SetAnchoredPosition({300, -200});  // the layout editor moved it
    button->SetDefaultPosition();
    ExpectAt(button->DefaultPosition(), {300, -200}, "");
    DragBy({-80, 40});
    Lift();
    ExpectAt(rect->AnchoredPosition(), {300, -200}, "returns to the new default");
}

TEST_F(FireButtonDrag, CodePressesAndReleasesItLikeAFinger) {
    Frame();
    int pressed = 0;
    int released = 0;
    button->Pressed.AddClosure([&] { ++pressed; });
    button->Released.AddClosure([&] { ++released; });

    button->Press();
    // A second Press or Release in a row changes nothing, so each event is raised once.
    button->Press();
    EXPECT_TRUE(button->IsPressed());
    button->Release();
    button->Release();
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(released, 1);

    // The default is still the place from the first frame, so a Release that moved the button home
    // would show as {0, 0}.
    rect->SetAnchoredPosition({10, 10});
    button->Release();
    ExpectAt(rect->AnchoredPosition(), {10, 10}, "nothing held it: it stays");

    rect->SetAnchoredPosition({});
    DragBy({100, 0});
    button->Release();  // automatic fire saw a wall while the thumb was on the button
    ExpectAt(rect->AnchoredPosition(), {}, "home at once");
    // The pointer was never lifted, so this is the same drag going on after the release by code.
    input.FeedPointerMove(0, OnScreen() + Vector2{300, 0});
    Frame();
    ExpectAt(rect->AnchoredPosition(), {}, "the finger no longer drags it");
}

}  // namespace
