/*
 * Checks the size, sorting order and scale factor that a canvas reports, alone and nested in
 * another. A top canvas takes its size from the screen divided by its factor, while a nested one
 * takes its size from its own rectangle and its scale from the top canvas.
 */
#include "platform/engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include "platform/engine/log/Log.h"
#include "tests/platform/engine/ui/UiScene.h"

namespace {

using engine::Canvas;
using engine::Vector2;

class CanvasLayout : public uitest::UiScene {};

TEST_F(CanvasLayout, TopCanvasCoversTheScreenInInterfaceUnits) {
    Canvas& canvas = *AddCanvas("Canvas").GetComponent<Canvas>();
    EXPECT_EQ(canvas.Size(), (Vector2{1920, 1080}));
    canvas.SetScaleFactor(2.0f);
    EXPECT_EQ(canvas.Size(), (Vector2{960, 540}));
    // 2400 / 2 = 1200 units wide; the root frame below stays in pixels.
    screen.SetSize(2400, 1080);
    EXPECT_EQ(canvas.Size(), (Vector2{1200, 540}));
    EXPECT_EQ(canvas.RootFrame().ScreenRect(), (engine::Rect{0, 0, 2400, 1080}));
}

TEST_F(CanvasLayout, NestedCanvasSortsWithItsParentUnlessItOverrides) {
    engine::SceneObject& top = AddCanvas("Top", 2);
    engine::SceneObject& inner = AddElement(top, "Inner", {}, {200, 100});
    Canvas& nested = inner.AddComponent<Canvas>([](Canvas& c) { c.SetSortingOrder(7); });
    EXPECT_FALSE(nested.IsRootCanvas());
    EXPECT_EQ(&nested.RootCanvas(), top.GetComponent<Canvas>());
    // The nested canvas's own order 7 is stored but has no effect until it overrides sorting.
    EXPECT_EQ(nested.EffectiveSortingOrder(), 2);
    EXPECT_EQ(nested.Size(), (Vector2{200, 100}));
    nested.SetOverrideSorting(true);
    EXPECT_EQ(nested.EffectiveSortingOrder(), 7);

    top.GetComponent<Canvas>()->SetScaleFactor(1.5f);
    EXPECT_EQ(nested.ScaleFactor(), 1.5f) << "the top canvas scales the whole tree";
}

TEST_F(CanvasLayout, ScaleFactorMustBeAboveZero) {
    Canvas& canvas = *AddCanvas("Canvas").GetComponent<Canvas>();
    engine::LogCapture log;
    canvas.SetScaleFactor(0.0f);
    canvas.SetScaleFactor(-1.0f);
    EXPECT_EQ(canvas.ScaleFactor(), 1.0f);
    EXPECT_EQ(log.Count("Canvas \"Canvas\": scale factor 0 refused, it must be above 0"), 1u);
    // Both refusals are logged, one line for 0 and one for -1.
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
