/*
 * Checks that an image's fill amount stays a number from 0 to 1 whatever is written to it,
 * infinities and NaN included.
 */
#include "platform/engine/ui/Image.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ImageFill, FillAmountIsClampedIntoZeroToOne) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float written;
        float read;
    };
    // An enemy's health bar is written as Health / 100 - 0.5: full at 150, empty at 50.
    const Case cases[] = {
        {0.0f, 0.0f},  {0.25f, 0.25f}, {1.0f, 1.0f},  {1.5f, 1.0f},
        {-0.5f, 0.0f}, {kInf, 1.0f},   {-kInf, 0.0f},
    };
    for (const Case& c : cases) {
        // A new image per case, so no case can pass on a value left by the one before.
        engine::Image image;
        image.SetFillAmount(c.written);
        EXPECT_EQ(image.FillAmount(), c.read) << "written " << c.written;
    }
}

TEST(ImageFill, NotANumberLeavesTheFillAsItWas) {
    engine::Image image;
    // 0.4 is neither bound, so NaN being clamped to 0 or 1 would show.
    image.SetFillAmount(0.4f);
    image.SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(image.FillAmount(), 0.4f);
}

}  // namespace
