/*
 * Checks that a toggle flips on a tap, shows its state through a check graphic and reports changes
 * to its listener. The fixture builds a box with a toggle and a smaller check mark on top, then
 * records the reported states in order. Tests change the state by tap or from code and compare the
 * state, the mark and the record.
 */
#include "platform/engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include "tests/platform/engine/ui/UiScene.h"

namespace {

using engine::Toggle;

constexpr engine::Vector2 kCentre{960, 540};

class ToggleSwitch : public uitest::UiScene {
protected:
    void SetUp() override {
        engine::SceneObject& object = AddElement(AddCanvas("Canvas"), "SoundOption", {}, {60, 60});
        object.AddComponent<engine::Image>();
        engine::SceneObject& mark = AddElement(object, "Checkmark", {}, {40, 40});
        // The mark covers the box's centre, where the tests tap; as it is no raycast target, the
        // box's own image receives the tap.
        check =
            &mark.AddComponent<engine::Image>([](engine::Image& i) { i.SetRaycastTarget(false); });
        toggle = &object.AddComponent<Toggle>([&](Toggle& t) { t.SetCheckGraphic(*check); });
        toggle->onValueChanged.AddSceneListener([this](bool on) { changes.push_back(on); });
    }

    // The scene's objects own both components; these pointers just give the tests access.
    Toggle* toggle = nullptr;
    engine::Image* check = nullptr;
    std::vector<bool> changes;
};

TEST_F(ToggleSwitch, TapFlipsItAndReportsTheNewState) {
    // The expected order of false, then true depends on the toggle starting on.
    ASSERT_TRUE(toggle->IsOn());
    Tap(kCentre);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->Enabled()) << "the check mark hides while off";
    Tap(kCentre);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(ToggleSwitch, CodeChangesReportOnlyRealChanges) {
    // It is on already, so this write reports nothing.
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    toggle->SetIsOn(false);
    // Silent for listeners, yet the check mark must still follow the state.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    EXPECT_EQ(changes, (std::vector<bool>{false}));
}

TEST_F(ToggleSwitch, StateSetInsideItsSetupBeforeItHasAnObject) {
    engine::SceneObject& object = AddElement(AddCanvas("Other"), "AutoFire", {}, {60, 60});
    // This toggle has no check graphic either, so setting the state has to work without one.
    Toggle& off = object.AddComponent<Toggle>([](Toggle& t) { t.SetIsOn(false); });
    EXPECT_FALSE(off.IsOn());
}

TEST_F(ToggleSwitch, NotInteractableTapChangesNothing) {
    toggle->SetInteractable(false);
    Tap(kCentre);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(changes.empty());
}

}  // namespace
