/*
 * Checks where interface elements land on the screen, and the way back from pixels to anchored
 * positions. An element's place comes from its anchors on the parent's rectangle, its anchored
 * position and size, and the pivots and scales above it, with the canvas factor turning units into
 * pixels. The tests set these up, compare the result with positions worked out by hand, and
 * several then write a screen position and read the anchored one. Parents without an inverse and
 * elements without a canvas are covered at the end.
 */
#include "platform/engine/ui/RectTransform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/ui/CanvasScaler.h"
#include "tests/platform/engine/ui/UiScene.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// Compares x and y apart, each within a thousandth, since scaling and its inverse leave small
// rounding errors.
MATCHER_P(NearVector, expected, "") {
    return std::abs(arg.x - expected.x) < 1e-3f && std::abs(arg.y - expected.y) < 1e-3f;
}

class RectPlacement : public uitest::UiScene {};

TEST_F(RectPlacement, AnchoredPositionToScreenPositionAndBackAtTwoCanvasScales) {
    struct Case {
        float scale;  // pixels per interface unit
        Vector2 anchor;
        Vector2 anchored;
        Vector2 screen;
    };
    // The screen is 1920x1080; a canvas scaler whose reference is the screen divided by the
    // scale gives that scale. Anchored to the bottom-right corner like the fire button.
    const Case cases[] = {
        {1.0f, {1, 0}, {-55, 45}, {1865, 45}},        {2.0f, {1, 0}, {-55, 45}, {1810, 90}},
        {1.0f, {0.5f, 0.5f}, {-120, 80}, {840, 620}}, {2.0f, {0.5f, 0.5f}, {-120, 80}, {720, 700}},
        {2.0f, {0, 1}, {30, -40}, {60, 1000}},
    };
    for (const Case& c : cases) {
        engine::SceneObject& canvas = AddCanvas("Canvas");
        canvas.AddComponent<engine::CanvasScaler>([&](engine::CanvasScaler& s) {
            s.SetReferenceResolution({1920 / c.scale, 1080 / c.scale});
        });
        auto& button =
            *AddElement(canvas, "FireButton", c.anchored, {100, 100}).GetComponent<RectTransform>();
        // Moving the anchors keeps the anchored position's numbers, so the element itself moves:
        // at scale 2 the corner anchor is at 1920, 0 and -55, 45 units become -110, 90 pixels,
        // giving 1810, 90.
        button.SetAnchors(c.anchor, c.anchor);

        EXPECT_THAT(button.ScreenPosition(), NearVector(c.screen)) << "scale " << c.scale;
        EXPECT_THAT(button.AnchoredToScreenPosition(c.anchored), NearVector(c.screen));
        EXPECT_THAT(button.ScreenToAnchoredPosition(c.screen), NearVector(c.anchored));

        // Moved away first, so that the screen position written next has to bring the anchored
        // position back.
        button.SetAnchoredPosition({0, 0});
        button.SetScreenPosition(c.screen);
        EXPECT_THAT(button.AnchoredPosition(), NearVector(c.anchored)) << "scale " << c.scale;
        // Removes this case's canvas before the next case builds its own at another scale.
        engine.Destroy(canvas);
        Frame();
    }
}

TEST_F(RectPlacement, ParentsPivotAndScaleCarryDownToTheChild) {
    engine::SceneObject& canvas = AddCanvas("Canvas");
    engine::SceneObject& panel = AddElement(canvas, "Panel", {100, 50}, {400, 200});
    auto& panelRect = *panel.GetComponent<RectTransform>();
    panelRect.SetPivot({0, 0});
    panelRect.SetLocalScale({2, 2, 1});
    auto& child = *AddElement(panel, "Child", {10, 10}, {100, 100}).GetComponent<RectTransform>();
    child.SetAnchors({0, 0}, {0, 0});

    // The panel's pivot (its lower-left corner) sits 100, 50 right of and above the screen's
    // centre (960, 540); the child's anchor is that corner, 10, 10 further in panel units,
    // which the panel's scale doubles.
    EXPECT_EQ(panelRect.ScreenRect(), (Rect{1060, 590, 800, 400}));
    EXPECT_EQ(child.ScreenPosition(), (Vector2{1080, 610}));
    // The child's 100 units become 200 pixels under the panel's scale, spread evenly about its
    // centred pivot: 1080 - 100 = 980 and 610 - 100 = 510.
    EXPECT_EQ(child.ScreenRect(), (Rect{980, 510, 200, 200}));
    // The local point is measured from the child's pivot in its own units: 20 pixels right of it,
    // halved by the scale, is 10.
    EXPECT_EQ(child.ScreenToLocalPoint({1080 + 20, 610}), (Vector2{10, 0}));

    child.SetScreenPosition({1260, 790});
    // From the panel's corner, (1260 - 1060) / 2 = 100 and (790 - 590) / 2 = 100.
    EXPECT_EQ(child.AnchoredPosition(), (Vector2{100, 100}));
}

TEST_F(RectPlacement, StretchedAnchorsFollowTheParentsSize) {
    engine::SceneObject& canvas = AddCanvas("Canvas");
    auto& backdrop =
        *AddElement(canvas, "Backdrop", {0, 0}, {-20, -20}).GetComponent<RectTransform>();
    // With the anchors on opposite corners the size written is added to the parent's: 1920 - 20 =
    // 1900 and 1080 - 20 = 1060, leaving a margin of 10 on each side.
    backdrop.SetAnchors({0, 0}, {1, 1});
    EXPECT_EQ(backdrop.ScreenRect(), (Rect{10, 10, 1900, 1060}));
    EXPECT_EQ(backdrop.Size(), (Vector2{1900, 1060}));

    screen.SetSize(1280, 720);
    EXPECT_EQ(backdrop.ScreenRect(), (Rect{10, 10, 1260, 700}));
}

TEST_F(RectPlacement, LocalScaleIsTheTransformsScale) {
    auto& rect =
        *AddElement(AddCanvas("Canvas"), "Preview", {}, {100, 100}).GetComponent<RectTransform>();
    rect.SetLocalScale({1.5f, 1.5f, 1});
    EXPECT_EQ(rect.GetTransform().LocalScale(), (engine::Vector3{1.5f, 1.5f, 1}));
    // Written through the transform this time, and the rectangle must follow: 50 wide and 200 high
    // about 960, 540 starts at 935, 440.
    rect.GetTransform().SetLocalScale({0.5f, 2, 1});
    EXPECT_EQ(rect.ScreenRect(), (Rect{935, 440, 50, 200}));
}

TEST_F(RectPlacement, SquashedParentLeavesTheChildWhereItWas) {
    engine::SceneObject& canvas = AddCanvas("Canvas");
    engine::SceneObject& panel = AddElement(canvas, "Panel", {}, {400, 200});
    // A zero x scale maps the panel's whole width to one line, so no inverse exists to turn pixels
    // back into panel units.
    panel.GetTransform().SetLocalScale({0, 1, 1});
    auto& child = *AddElement(panel, "Child", {5, 6}, {10, 10}).GetComponent<RectTransform>();
    child.SetScreenPosition({100, 100});
    EXPECT_EQ(child.AnchoredPosition(), (Vector2{5, 6}));
    // The result is an optional, left empty where the point cannot be worked out; callers have to
    // check it before use.
    EXPECT_FALSE(child.ScreenToLocalPoint({100, 100}).has_value());
}

TEST_F(RectPlacement, ElementOutsideAnyCanvasIsPlacedOnTheScreenAtScaleOne) {
    engine::SceneObject& loose = engine.CreateObject("Loose");
    auto& rect = loose.AddComponent<RectTransform>([](RectTransform& r) {
        r.SetAnchors({0, 0}, {0, 0});
        r.SetAnchoredPosition({30, 40});
    });
    EXPECT_EQ(rect.GetCanvas(), nullptr);
    // The anchors sit at the screen's lower-left corner and one unit is one pixel, so the anchored
    // position is the screen position.
    EXPECT_EQ(rect.ScreenPosition(), (Vector2{30, 40}));
}

}  // namespace
