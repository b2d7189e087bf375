/*
 * Feeds pointer events to a button and counts how often its click event runs. The fixture puts the
 * button under a canvas or panel, centred on the screen, and hooks a scene listener to it that
 * raises a counter. Fed events reach the button when the next frame runs, so a test feeds them,
 * steps a frame and then compares the counter and the pressed state. The last test also adds
 * listeners from code, to show that they live apart from the scene's own.
 */
#include "platform/engine/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/ui/Text.h"
#include "tests/platform/engine/ui/UiScene.h"

namespace {

using engine::Button;
using engine::SceneObject;
using engine::Vector2;

constexpr Vector2 kCentre{960, 540};

class ButtonClicks : public uitest::UiScene {
protected:
    // A 200x80 button with an image at the centre of the screen, counting its clicks.
    Button& AddButton(SceneObject& parent, const char* name) {
        SceneObject& object = AddElement(parent, name, {}, {200, 80});
        object.AddComponent<engine::Image>();
        Button& button = object.AddComponent<Button>();
        // Added as a scene listener, so the counting goes on after RemoveAllListeners, which the
        // shared-button test relies on.
        button.onClick.AddSceneListener([this] { ++clicks; });
        return button;
    }

    int clicks = 0;
};

TEST_F(ButtonClicks, PressAndReleaseOnTheButtonClickIt) {
    SceneObject& canvas = AddCanvas("Canvas");
    Button& button = AddButton(canvas, "Play");
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    // The button spans x 860 to 1060 and y 500 to 580, so this tap at 1059, 579 lands one unit
    // inside its top right corner.
    Tap(kCentre + Vector2{99, 39});
    EXPECT_EQ(clicks, 2) << "the border is still on the button";

    input.FeedPointerDown(0, kCentre);
    Frame();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(clicks, 2) << "a press alone is no click";
    input.FeedPointerUp(0, kCentre);
    Frame();
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonClicks, ReleaseOffTheButtonOrPressOffItIsNoClick) {
    SceneObject& canvas = AddCanvas("Canvas");
    AddButton(canvas, "Play");
    // Three gestures that must not click: released off the button, pressed off it and released on
    // it, and cancelled while held.
    input.FeedPointerDown(0, kCentre);
    input.FeedPointerMove(0, {100, 100});
    input.FeedPointerUp(0, {100, 100});
    Frame();
    input.FeedPointerDown(0, {100, 100});
    input.FeedPointerMove(0, kCentre);
    input.FeedPointerUp(0, kCentre);
    Frame();
    input.FeedPointerDown(0, kCentre);
    input.FeedCancelPointers();
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonClicks, TapOnTheLabelClicksTheButton) {
    SceneObject& canvas = AddCanvas("Canvas");
    Button& button = AddButton(canvas, "Play");
    // The label covers the centre and has no button of its own, so the tap has to pass from it up
    // to its parent.
    SceneObject& label = AddElement(button.GetSceneObject(), "Label", {}, {180, 60});
    label.AddComponent<engine::Text>([](engine::Text& t) { t.SetText("PLAY"); });
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonClicks, ButtonThatCannotBeUsedIgnoresTapsAndClicksFromCode) {
    struct Case {
        const char* what;
        std::function<void(Button&)> makeUnusable;
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.SetInteractable(false); }},
        {"button disabled", [](Button& b) { b.SetEnabled(false); }},
        {"object inactive", [](Button& b) { b.GetSceneObject().SetActive(false); }},
        {"parent inactive", [](Button& b) { b.GetSceneObject().Parent()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        // A new tree for each case, because a case may switch off the panel as well as the button.
        SceneObject& canvas = AddCanvas("Canvas");
        SceneObject& panel = AddElement(canvas, "Panel", {}, {600, 400});
        Button& button = AddButton(panel, "Buy");
        c.makeUnusable(button);
        clicks = 0;
        Tap(kCentre);
        // A click from code must obey the same conditions as a tap.
        button.Click();
        EXPECT_EQ(clicks, 0) << c.what;
        EXPECT_FALSE(button.IsPressed()) << c.what;
        // Destruction is finished by the frame that follows; without it the old button could still
        // lie under the next case's tap.
        engine.Destroy(canvas);
        Frame();
    }
}

TEST_F(ButtonClicks, MadeInteractableAgainItClicks) {
    Button& button = AddButton(AddCanvas("Canvas"), "Equip");
    button.SetInteractable(false);
    Tap(kCentre);
    button.SetInteractable(true);
    Tap(kCentre);
    button.Click();
    // The second tap and the call from code count; the first tap was ignored and is not made up
    // for later.
    EXPECT_EQ(clicks, 2);
}

// The shared ad confirmation panel: each screen that opens it takes the yes button over by
// removing what code added before and adding its own action; the scene's wiring stays.
TEST_F(ButtonClicks, ScreenTakingOverASharedButtonKeepsTheScenesListeners) {
    Button& yes = AddButton(AddCanvas("Canvas"), "adYesButton");
    std::vector<std::string> actions;
    auto open = [&](const std::string& owner) {
        // Clearing first is what keeps owners from piling up: without it the second open would
        // leave two actions on one button.
        yes.onClick.RemoveAllListeners();
        yes.onClick.AddListener([&actions, owner] { actions.push_back(owner); });
    };
    open("LevelManager");
    open("MoodManager");
    // The count covers listeners added from code, so the fixture's scene listener is not in it.
    EXPECT_EQ(yes.onClick.ListenerCount(), 1u);
    Tap(kCentre);
    EXPECT_EQ(actions, std::vector<std::string>{"MoodManager"});
    EXPECT_EQ(clicks, 1) << "the scene's listener still runs";
}

}  // namespace
