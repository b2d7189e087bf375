#include "platform/tween/ImageFill.h"

#include <gtest/gtest.h>

#include "platform/engine/core/Engine.h"
#include "platform/engine/ui/Image.h"

namespace {

// The menus' delayed bar fills: from the bar's own fill to full, in game time.
TEST(ImageFillTest, ABarFillsFromItsCurrentAmountToTheTarget) {
    engine::Engine engine;
    engine::Image& bar = engine.CreateObject("gImage").AddComponent<engine::Image>();
    bar.SetFillAmount(0.2f);
    int done = 0;
    tween::FillAmountTo(bar, 1.0f, 1.0f, {.onComplete = [&done] { ++done; }});
    engine.StepFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.6f);
    engine.GetTime().SetTimeScale(0.0f);
    engine.StepFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.6f);
    engine.GetTime().SetTimeScale(1.0f);
    engine.StepFrames(2, 0.25f);
    EXPECT_EQ(bar.FillAmount(), 1.0f);
    EXPECT_EQ(done, 1);
    // A second fill of the same bar replaces the first.
    tween::FillAmountTo(bar, 0.0f, 1.0f);
    engine.StepFrames(1, 0.25f);
    tween::FillAmountTo(bar, 0.5f, 0.5f);
    engine.StepFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.5f);
    EXPECT_EQ(engine.Service<tween::TweenRunner>().Count(), 0u);
}

}  // namespace
