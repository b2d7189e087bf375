/*
 * Checks the random generator for repeatability, for its bounds and for an even spread. The
 * statistical tests use fixed seeds, so their draws are the same in each run and a failure points
 * to a change in the generator or in how it maps its output, not to bad luck.
 */
#include "platform/engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using engine::Random;

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42);
    Random b(42);
    Random c(43);
    std::vector<int> fromA;
    std::vector<int> fromB;
    std::vector<int> fromC;
    for (int i = 0; i < 100; ++i) {
        fromA.push_back(a.Range(0, 1000));
        fromB.push_back(b.Range(0, 1000));
        fromC.push_back(c.Range(0, 1000));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
}

TEST(RandomTest, IntegerRangeExcludesItsMaximumAndIsUniform) {
    Random random(7);
    std::array<int, 6> counts{};
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) {
        const int value = random.Range(-3, 3);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 3);
        // Shifts the values -3 to 2 onto the indices 0 to 5.
        ++counts[static_cast<std::size_t>(value + 3)];
    }
    // Chi-square with 5 degrees of freedom; 20.5 is the 0.1% tail.
    double chiSquare = 0.0;
    for (const int count : counts) {
        // 10000 draws are expected per value. A count of 10100, for example, adds 100 * 100 /
        // 10000 = 1 to the sum.
        const double expected = kDraws / 6.0;
        chiSquare += (count - expected) * (count - expected) / expected;
    }
    EXPECT_LT(chiSquare, 20.5);
}

TEST(RandomTest, EmptyOrReversedIntegerRangeGivesItsMinimum) {
    Random random;
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    // A range of one value at the very bottom of the type, where careless arithmetic on the bounds
    // could overflow.
    EXPECT_EQ(random.Range(INT32_MIN, INT32_MIN + 1), INT32_MIN);
}

TEST(RandomTest, FloatRangeIsInclusiveAndInBounds) {
    Random random(3);
    // Each starts at the opposite end of 0 to 1, so the draws have to pull it across.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float value = random.Range(2.0f, 4.0f);
        ASSERT_GE(value, 2.0f);
        ASSERT_LE(value, 4.0f);
        lowest = std::min(lowest, random.Value());
        highest = std::max(highest, random.Value());
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST(RandomTest, InsideUnitSphereFillsTheBall) {
    Random random(11);
    int innerHalf = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const float length = random.InsideUnitSphere().Length();
        // The small allowance covers rounding in the length.
        ASSERT_LE(length, 1.0f + 1e-6f);
        innerHalf += length <= 0.5f ? 1 : 0;
    }
    // A uniform ball has 1/8 of its volume within half the radius.
    EXPECT_NEAR(static_cast<double>(innerHalf) / kDraws, 0.125, 0.01);
}

}  // namespace
