/*
 * Tests the easing curves as plain functions from progress to value, with no engine involved. One
 * test holds the listed curves to common rules: exact ends, clamped input and no step backwards.
 * The other tells them apart by their values at a quarter and at half.
 */
#include "platform/tween/Easing.h"

#include <gtest/gtest.h>

namespace {

using tween::Ease;
using tween::Easing;

// Kept by hand: a curve added to the enum is covered by the first test only once it is listed
// here.
constexpr Easing kAll[] = {Easing::Linear,  Easing::InQuad,   Easing::OutQuad,    Easing::InOutQuad,
                           Easing::InCubic, Easing::OutCubic, Easing::InOutCubic, Easing::InSine,
                           Easing::OutSine, Easing::InOutSine};

TEST(EasingTest, EveryCurveRunsFromZeroToOneWithoutTurningBack) {
    for (const Easing easing : kAll) {
        const int id = static_cast<int>(easing);
        EXPECT_NEAR(Ease(easing, 0.0f), 0.0f, 1e-6f) << id;
        EXPECT_NEAR(Ease(easing, 1.0f), 1.0f, 1e-6f) << id;
        EXPECT_EQ(Ease(easing, -0.5f), Ease(easing, 0.0f)) << id;
        EXPECT_EQ(Ease(easing, 1.5f), Ease(easing, 1.0f)) << id;
        float previous = Ease(easing, 0.0f);
        for (int step = 1; step <= 100; ++step) {
            const float value = Ease(easing, static_cast<float>(step) / 100.0f);
            // Equal neighbours are allowed, so a flat stretch passes and only a drop fails.
            EXPECT_GE(value, previous) << id << " at " << step;
            previous = value;
        }
    }
}

TEST(EasingTest, TheCurvesHaveTheirShapes) {
    struct Case {
        Easing easing;
        float quarter;
        float half;
    };
    // OutQuad at a quarter is 1 - 0.75 * 0.75 = 0.4375, and InOutCubic is 4 * 0.25^3 = 0.0625.
    // InSine is 1 - cos(22.5 degrees), about 0.07612.
    const Case cases[] = {
        {Easing::Linear, 0.25f, 0.5f},
        {Easing::InQuad, 0.0625f, 0.25f},
        {Easing::OutQuad, 0.4375f, 0.75f},
        {Easing::InOutQuad, 0.125f, 0.5f},
        {Easing::InCubic, 0.015625f, 0.125f},
        {Easing::OutCubic, 0.578125f, 0.875f},
        {Easing::InOutCubic, 0.0625f, 0.5f},
        {Easing::InSine, 0.0761205f, 0.2928932f},
        {Easing::OutSine, 0.3826834f, 0.7071068f},
        {Easing::InOutSine, 0.1464466f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Ease(c.easing, 0.25f), c.quarter, 1e-5f) << static_cast<int>(c.easing);
        EXPECT_NEAR(Ease(c.easing, 0.5f), c.half, 1e-5f) << static_cast<int>(c.easing);
    }
}

}  // namespace
