/*
 * Checks how a canvas scaler turns a screen size, a reference resolution and a match value into
 * one scale factor. The factor is first computed for given sizes, with no need to resize the
 * screen, and then read through the canvas while the screen changes. The last test feeds values
 * out of range and checks what the scaler keeps, answers and logs.
 */
#include "platform/engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/log/Log.h"
#include "tests/platform/engine/ui/UiScene.h"

namespace {

using engine::CanvasScaler;

class CanvasScaling : public uitest::UiScene {};

// Match 0 takes the width ratio alone and match 1 the height ratio alone; values between blend the
// two.
TEST_F(CanvasScaling, FactorBlendsWidthAndHeightRatiosOnALogScale) {
    struct Case {
        float width;
        float height;
        float match;
        float factor;
    };
    // Against 1920x1080. Width ratios: 2400/1920 = 5/4, 2048/1920 = 16/15, 1280/1920 = 2/3,
    // 1600/1920 = 5/6; height ratios: 1, 1536/1080 = 64/45, 800/1080 = 20/27,
    // 1200/1080 = 10/9. Halfway is the geometric mean: sqrt(5/4), sqrt(1024/675),
    // sqrt(40/81), sqrt(25/27).
    const Case cases[] = {
        {2400, 1080, 0.0f, 1.2500000f}, {2400, 1080, 0.5f, 1.1180340f},
        {2400, 1080, 1.0f, 1.0000000f}, {2048, 1536, 0.0f, 1.0666667f},
        {2048, 1536, 0.5f, 1.2316806f}, {2048, 1536, 1.0f, 1.4222222f},
        {1280, 800, 0.0f, 0.6666667f},  {1280, 800, 0.5f, 0.7027284f},
        {1280, 800, 1.0f, 0.7407407f},  {1600, 1200, 0.0f, 0.8333333f},
        {1600, 1200, 0.5f, 0.9622504f}, {1600, 1200, 1.0f, 1.1111111f},
    };
    CanvasScaler& scaler = AddCanvas("Canvas").AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({1920, 1080});
    for (const Case& c : cases) {
        scaler.SetMatchWidthOrHeight(c.match);
        // The halfway factors are irrational and the table holds them rounded, hence a tolerance
        // instead of equality.
        EXPECT_NEAR(scaler.ScaleFactorFor(c.width, c.height), c.factor, 1e-6f)
            << c.width << "x" << c.height << " at match " << c.match;
    }
}

TEST_F(CanvasScaling, CanvasTakesTheScalersFactorForTheCurrentScreenWhileItIsEnabled) {
    engine::SceneObject& object = AddCanvas("Canvas");
    auto& canvas = *object.GetComponent<engine::Canvas>();
    CanvasScaler& scaler = object.AddComponent<CanvasScaler>([](CanvasScaler& s) {
        s.SetReferenceResolution({1920, 1080});
        s.SetMatchWidthOrHeight(0.5f);
    });
    // No frame runs between the resize and the read, so a factor refreshed once a frame would fail
    // here.
    screen.SetSize(2400, 1080);
    EXPECT_NEAR(canvas.ScaleFactor(), 1.1180340f, 1e-6f);
    screen.SetSize(1280, 800);
    EXPECT_NEAR(canvas.ScaleFactor(), 0.7027284f, 1e-6f) << "follows the screen at once";

    // The canvas's own factor was not touched by the scaler, so it is still 1 when the scaler
    // steps aside.
    scaler.SetEnabled(false);
    EXPECT_EQ(canvas.ScaleFactor(), 1.0f) << "a disabled scaler leaves the canvas's own factor";
}

TEST_F(CanvasScaling, MatchIsClampedAndBadReferencesAreRefused) {
    CanvasScaler& scaler = AddCanvas("Canvas").AddComponent<CanvasScaler>();
    scaler.SetMatchWidthOrHeight(1.8f);
    EXPECT_EQ(scaler.MatchWidthOrHeight(), 1.0f);
    scaler.SetMatchWidthOrHeight(-3.0f);
    EXPECT_EQ(scaler.MatchWidthOrHeight(), 0.0f);
    // NaN compares false with both bounds and would slip through a plain clamp; the match has to
    // stay a number from 0 to 1.
    scaler.SetMatchWidthOrHeight(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(scaler.MatchWidthOrHeight(), 0.0f);

    scaler.SetReferenceResolution({1920, 1080});
    engine::LogCapture log;
    scaler.SetReferenceResolution({0, 1080});
    // A refused write changes nothing: the reference set before it stays in force.
    EXPECT_EQ(scaler.ReferenceResolution(), (engine::Vector2{1920, 1080}));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "CanvasScaler \"Canvas\": reference resolution 0x1080 refused, both "
                               "sides must be above 0"}));
    // Match is 0 by now, so the width ratio 0/1920 would make the factor 0, and turning pixels
    // into interface units divides by the factor.
    EXPECT_EQ(scaler.ScaleFactorFor(0, 1080), 1.0f) << "a screen without area divides by nothing";
}

}  // namespace
