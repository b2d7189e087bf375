/*
 * Checks how a slider limits its value, reports changes, follows a pointer and moves its fill and
 * handle. Writes from code and from the pointer both end in a value held inside the range, and a
 * listener records what is reported. Values can also be set while a scene or the component is
 * still being built, when listeners stay silent or do not exist yet. The last test reads the value
 * back from the anchors of the two child rectangles.
 */
#include "platform/engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/core/Scene.h"
#include "tests/platform/engine/ui/UiScene.h"

namespace {

using engine::Slider;
using engine::Vector2;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class SliderValue : public uitest::UiScene {
protected:
    // A 200x20 slider at the centre of the screen: its track runs from x 860 to 1060.
    Slider& AddSlider() {
        engine::SceneObject& object = AddElement(AddCanvas("Canvas"), "slider", {}, {200, 20});
        object.AddComponent<engine::Image>();
        Slider& slider = object.AddComponent<Slider>();
        // Records the reported values in order, so a test can check both how many reports came and
        // what they carried.
        slider.onValueChanged.AddSceneListener([this](float v) { changes.push_back(v); });
        return slider;
    }

    std::vector<float> changes;
};

TEST_F(SliderValue, ValueIsClampedIntoItsRange) {
    struct Case {
        float min;
        float max;
        bool wholeNumbers;
        float written;
        float read;
    };
    // In whole-number mode the result must be a whole number that lies inside the range: 0.5 to
    // 2.5 holds 1 and 2, so a written 2.5 reads as 2, although rounding it up would give 3.
    const Case cases[] =
        {
            {0, 1, false, 0.5f, 0.5f},
            {0, 1, false, -0.2f, 0.0f},
            {0, 1, false, 1.7f, 1.0f},
            {0, 1, false, kInf, 1.0f},
            {0, 1, false, kNaN, 0.3f},  // ignored: the value stays at the 0.3 written first
            {0, 10, true, 3.4f, 3.0f},
            {0, 10, true, 3.5f, 4.0f},
            {0, 10, true, 12.0f, 10.0f},
            {0.5f, 2.5f, true, 0.6f, 1.0f},  // rounds to 1, never below the range to 0
            {0.5f, 2.5f, true, 2.5f, 2.0f},
            {0.2f, 0.4f, true, 0.3f, 0.3f},  // no whole number in range: clamped only
            {-2, 2, false, -5.0f, -2.0f},
            {2, -2, false, 5.0f, 2.0f},  // a range written the wrong way round
        };
    Slider& slider = AddSlider();
    for (const Case& c : cases) {
        // Whole numbers go off and the range goes wide before 0.3 is written; otherwise settings
        // left from the previous case could round or clamp it.
        slider.SetWholeNumbers(false);
        slider.SetRange(-100, 100);
        slider.SetValue(0.3f);
        slider.SetRange(c.min, c.max);
        slider.SetWholeNumbers(c.wholeNumbers);
        slider.SetValue(c.written);
        EXPECT_EQ(slider.Value(), c.read)
            << "range " << c.min << ".." << c.max << (c.wholeNumbers ? " whole" : "")
            << ", written " << c.written;
    }
}

TEST_F(SliderValue, ValueChangedIsRaisedOnlyWhenTheValueChanges) {
    Slider& slider = AddSlider();
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(2.0f);  // clamped to 1
    slider.SetValue(3.0f);  // still 1
    // Lowering the maximum below the value 1 pulls the value down to 0.8, which counts as a change
    // and is reported.
    slider.SetMaxValue(0.8f);
    slider.SetMaxValue(0.9f);  // 0.8 is still inside
    // The value moves but no report is added, so the list below ends at 0.8.
    slider.SetValueWithoutNotify(0.1f);
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f, 0.8f}));
    EXPECT_EQ(slider.Value(), 0.1f);
}

TEST_F(SliderValue, BuilderSetsTheValueWithoutCallingListeners) {
    std::vector<float> heard;
    engine.Scenes().Registry().Register(1, "Settings", [&](engine::SceneBuildContext& build) {
        engine::SceneObject& canvas = build.GetScene().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        Slider& slider = canvas.CreateChild("slider").AddComponent<Slider>();
        // The listener is added before the value is set, so the silence checked later comes from
        // the scene being built and not from a listener that came too late.
        slider.onValueChanged.AddSceneListener([&](float v) { heard.push_back(v); });
        slider.SetValue(0.7f);
    });
    engine.Scenes().LoadScene(1);
    Frame();
    // The builder's reference is local to it, so the slider is looked up again in the loaded
    // scene.
    auto* slider = engine.FindObjectOfType<Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->Value(), 0.7f);
    EXPECT_TRUE(heard.empty());
    slider->SetValue(0.2f);
    EXPECT_EQ(heard, std::vector<float>{0.2f}) << "once the scene is loaded, changes are heard";
}

TEST_F(SliderValue, ValueSetInsideItsSetupBeforeItHasAnObject) {
    // A builder may configure the slider in AddComponent's setup, before it is attached.
    engine::SceneObject& object = AddElement(AddCanvas("Canvas"), "slider", {}, {200, 20});
    Slider& slider = object.AddComponent<Slider>([](Slider& s) {
        // The range comes before the value: in the default range of 0 to 1, 6.4 would be cut to 1
        // and the later steps could not bring it back.
        s.SetRange(0.0f, 10.0f);
        s.SetWholeNumbers(true);
        s.SetValue(6.4f);
    });
    EXPECT_EQ(slider.Value(), 6.0f);
}

TEST_F(SliderValue, PressAndDragAlongTheTrackSetTheValue) {
    Slider& slider = AddSlider();
    slider.SetRange(0.5f, 2.5f);  // the fire button's size
    // Drops what the new range may have reported, so the list holds the pointer's changes alone.
    changes.clear();
    input.FeedPointerDown(0, {860, 540});
    Frame();
    EXPECT_EQ(slider.Value(), 0.5f);
    // (1010 - 860) / 200 = 0.75 of the track, and 0.5 + 0.75 * 2 = 2. The point is above the
    // slider, which ends at y 550, so a drag goes on outside it and uses x alone.
    input.FeedPointerMove(0, {1010, 560});
    Frame();
    EXPECT_EQ(slider.Value(), 2.0f) << "three quarters of the track";
    // The move and the release arrive in one frame, and the move still has to count.
    input.FeedPointerMove(0, {2000, 540});  // off the end
    input.FeedPointerUp(0, {2000, 540});
    Frame();
    EXPECT_EQ(slider.Value(), 2.5f);
    EXPECT_EQ(changes, (std::vector<float>{2.0f, 2.5f})) << "0.5 was the value already";

    // Measured from the right end now: (1060 - 1010) / 200 = 0.25, and 0.5 + 0.25 * 2 = 1.
    slider.SetDirection(Slider::Direction::RightToLeft);
    Tap({1010, 540});
    EXPECT_EQ(slider.Value(), 1.0f) << "a quarter from the right end";

    slider.SetInteractable(false);
    // The left end stands for the maximum in this direction, so an accepted tap would have shown
    // as 2.5.
    Tap({860, 540});
    EXPECT_EQ(slider.Value(), 1.0f);
}

TEST_F(SliderValue, FillAndHandleShowTheValue) {
    Slider& slider = AddSlider();
    engine::SceneObject& object = slider.GetSceneObject();
    auto& fill = *AddElement(object, "Fill", {}, {0, 0}).GetComponent<engine::RectTransform>();
    auto& handle =
        *AddElement(object, "Handle", {}, {20, 20}).GetComponent<engine::RectTransform>();
    // Stretched anchors with no extra size make the fill cover exactly the span between its
    // anchors, which the slider then moves.
    fill.SetAnchors({0, 0}, {1, 1});
    slider.SetFillRect(fill);
    slider.SetHandleRect(handle);
    slider.SetValue(0.25f);
    EXPECT_EQ(fill.AnchorMin(), (Vector2{0, 0}));
    // The fill grows along x up to the value and keeps its full height.
    EXPECT_EQ(fill.AnchorMax(), (Vector2{0.25f, 1}));
    // Both x anchors of the handle go to the value, so it moves without stretching, and its y
    // stays at the middle.
    EXPECT_EQ(handle.AnchorMin(), (Vector2{0.25f, 0.5f}));
    EXPECT_EQ(handle.AnchorMax(), (Vector2{0.25f, 0.5f}));

    slider.SetDirection(Slider::Direction::RightToLeft);
    // Mirrored: the fill now starts at 1 - 0.25 = 0.75 and ends at the right edge.
    EXPECT_EQ(fill.AnchorMin(), (Vector2{0.75f, 0}));
    EXPECT_EQ(fill.AnchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(handle.AnchorMin(), (Vector2{0.75f, 0.5f}));

    slider.SetRange(0, 0.5f);
    // 0.25 of 0.5 is half, seen from the right as 1 - 0.5. A range change has to move the fill
    // even when the value stays the same.
    EXPECT_EQ(fill.AnchorMin(), (Vector2{0.5f, 0})) << "the same value is half of a new range";
}

}  // namespace
