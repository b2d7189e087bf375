/*
 * Builds curves from small point lists and checks the contract that a mover relies on: the curve
 * meets its points in order, a distance along it is true arc length, and its direction is a unit
 * vector along the travel. Two tests run over one shared table of shapes, while the others make
 * the few points they need. Positions are asked for by distance, and KnotDistance links a knot to
 * the distance at which the curve passes it. The last tests cover input that collapses, where
 * points in one place merge into a single knot.
 */
#include "platform/paths/CatmullRomSpline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Vector3;
using paths::CatmullRomSpline;
using Indices = std::vector<std::size_t>;

// Compares by straight-line distance, so the tolerance is a radius around the expected point and
// not a bound for each axis. A failure doesn't end the test, so a loop over knots reports each one
// that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_LE(Vector3::Distance(actual, expected), tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
        << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

struct Shape {
    std::string name;
    std::vector<Vector3> points;
    bool closed;
};

// Paths of the kinds level designers draw: a straight run, a zigzag through a yard, a
// corner with two waypoints close together, a climb, and a closed patrol round a house.
const std::vector<Shape>& Shapes() {
    // Built on the first call and shared by the tests that loop over it, so the returned reference
    // stays valid between them.
    static const std::vector<Shape> shapes = {
        {"two points", {{0, 0, 0}, {10, 0, 0}}, false},
        {"zigzag", {{0, 0, 0}, {4, 0, 3}, {8, 0, -3}, {12, 0, 3}, {16, 0, 0}}, false},
        {"tight corner", {{0, 0, 0}, {10, 0, 0}, {10.3f, 0, 0.3f}, {10, 0, 10}}, false},
        {"climb", {{0, 0, 0}, {5, 2, 0}, {10, 6, 4}}, false},
        {"patrol", {{0, 0, 0}, {20, 0, 0}, {20, 0, 12}, {0, 0, 12}}, true},
    };
    return shapes;
}

TEST(CatmullRomSplineTest, PassesThroughEveryPointInOrder) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const CatmullRomSpline curve(shape.points, shape.closed);
        // A closed curve has one more knot, which brings it back to its start. The patrol has 4
        // points and so 5 knots, and below, knot 4 is compared with point 4 % 4 = 0.
        const std::size_t expectedKnots = shape.points.size() + (shape.closed ? 1 : 0);
        // Has to stop the test on failure: with no knots, KnotCount() - 1 further down would wrap
        // round to a huge index.
        ASSERT_EQ(curve.KnotCount(), expectedKnots);
        EXPECT_EQ(curve.Closed(), shape.closed);
        for (std::size_t k = 0; k < curve.KnotCount(); ++k) {
            const Vector3 expected = shape.points[k % shape.points.size()];
            ExpectNear(curve.PointAt(curve.KnotDistance(k)), expected, 1e-3f,
                       "knot " + std::to_string(k));
            if (k > 0) {
                EXPECT_GT(curve.KnotDistance(k), curve.KnotDistance(k - 1));
            }
        }
        EXPECT_FLOAT_EQ(curve.KnotDistance(curve.KnotCount() - 1), curve.Length());
        // Distances outside the curve are clamped to its ends. That holds for a closed curve too:
        // 5 past the end of the patrol is its first point, not a place 5 into a second lap.
        ExpectNear(curve.PointAt(-5.0f), shape.points.front(), 1e-4f, "before the start");
        ExpectNear(curve.PointAt(curve.Length() + 5.0f),
                   shape.closed ? shape.points.front() : shape.points.back(), 1e-3f,
                   "past the end");
    }
}

// Walking the curve in even steps of arc length must cover even distances in space,
// or a mover at a steady speed would surge and crawl.
TEST(CatmullRomSplineTest, DistanceAlongTheCurveIsArcLength) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const CatmullRomSpline curve(shape.points, shape.closed);
        const float step = 0.05f;
        float worst = 0.0f;
        // Rounded down so that s + step stays on the curve. A last partial step would be clamped
        // at the end, cover too little and count as an error.
        const int steps = static_cast<int>(curve.Length() / step);
        for (int i = 0; i < steps; ++i) {
            const float s = static_cast<float>(i) * step;
            const float covered = Vector3::Distance(curve.PointAt(s), curve.PointAt(s + step));
            // The error is relative to the step: under 0.02, each step of 0.05 has to cover
            // between 0.049 and 0.051. The straight distance is a little less than the arc on a
            // bend, so the step must stay small.
            worst = std::max(worst, std::fabs(covered - step) / step);
        }
        EXPECT_LT(worst, 0.02f);
        float chords = 0.0f;
        for (std::size_t k = 1; k < curve.KnotCount(); ++k) {
            chords += Vector3::Distance(curve.KnotPosition(k - 1), curve.KnotPosition(k));
        }
        EXPECT_GE(curve.Length(), chords - 1e-3f) << "a curve is never shorter than its chords";
    }
    EXPECT_NEAR(CatmullRomSpline({{0, 0, 0}, {10, 0, 0}}, false).Length(), 10.0f, 1e-4f)
        << "two waypoints make a straight line";
}

// Between two waypoints a few centimetres apart with far neighbours, the uniform form of the
// curve loops back on itself; the centripetal one keeps heading forward.
TEST(CatmullRomSplineTest, MakesNoLoopOrCuspAtCloseWaypoints) {
    // Knots 1 and 2 are about 0.42 apart, while their outer neighbours lie about 10 away on either
    // side.
    const CatmullRomSpline curve({{0, 0, 0}, {10, 0, 0}, {10.3f, 0, 0.3f}, {10, 0, 10}}, false);
    const float from = curve.KnotDistance(1);
    const float to = curve.KnotDistance(2);
    Vector3 previous = curve.DirectionAt(from);
    for (int i = 0; i <= 50; ++i) {
        const float s = from + (to - from) * static_cast<float>(i) / 50.0f;
        const Vector3 direction = curve.DirectionAt(s);
        // Both are unit vectors, so 0.5 allows a turn of up to 60 degrees between neighbouring
        // samples. A cusp would flip the direction and make the product negative. The first sample
        // is compared with itself and gives 1.
        EXPECT_GT(Vector3::Dot(direction, previous), 0.5f) << "a sharp turn at " << s;
        previous = direction;
    }
    EXPECT_LT(to - from, 1.0f) << "the short segment takes no detour";
}

TEST(CatmullRomSplineTest, DirectionFollowsTheWayOfTravel) {
    const CatmullRomSpline line({{0, 0, 0}, {0, 0, 10}}, false);
    ExpectNear(line.DirectionAt(5.0f), Vector3::Forward(), 1e-3f, "middle");
    // The ends are checked apart from the middle because an end knot has a neighbour on one side
    // only.
    ExpectNear(line.DirectionAt(0.0f), Vector3::Forward(), 1e-3f, "start");
    ExpectNear(line.DirectionAt(10.0f), Vector3::Forward(), 1e-3f, "end");
    EXPECT_FLOAT_EQ(line.DirectionAt(5.0f).Length(), 1.0f);
}

TEST(CatmullRomSplineTest, CoincidentPointsShareAKnotThatRemembersThemAll) {
    // A closed patrol whose designer doubled a waypoint and put the last one back on the first.
    const CatmullRomSpline curve({{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 0.00001f}},
                                 true);
    // Five points leave four knots: points 0 and 1 merge, and point 4 is so near the first that it
    // merges into the knot closing the lap instead of adding a tiny segment. The closing knot
    // lists the point reached last before those of the start.
    ASSERT_EQ(curve.KnotCount(), 4u);
    EXPECT_TRUE(curve.Closed());
    EXPECT_EQ(curve.KnotPoints(0), (Indices{0, 1}));
    EXPECT_EQ(curve.KnotPoints(1), (Indices{2}));
    EXPECT_EQ(curve.KnotPoints(2), (Indices{3}));
    EXPECT_EQ(curve.KnotPoints(3), (Indices{4, 0, 1}))
        << "the end of a lap comes back to the start";

    const CatmullRomSpline open({{1, 0, 0}, {4, 0, 0}, {4, 0, 0}}, false);
    ASSERT_EQ(open.KnotCount(), 2u);
    EXPECT_EQ(open.KnotPoints(1), (Indices{1, 2}));
    EXPECT_NEAR(open.Length(), 3.0f, 1e-4f);
}

TEST(CatmullRomSplineTest, TooFewPointsMakeNoCurve) {
    const CatmullRomSpline none({}, false);
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(none.KnotCount(), 0u);
    EXPECT_EQ(none.Length(), 0.0f);

    // Two equal points merge into one knot whether or not a loop is asked for. Such a curve has a
    // place but no length, so any distance gives that place and the direction is zero rather than
    // a division by zero.
    for (bool closed : {false, true}) {
        const CatmullRomSpline one({{3, 1, 2}, {3, 1, 2}}, closed);
        EXPECT_FALSE(one.Closed()) << "one place makes no loop";
        ASSERT_EQ(one.KnotCount(), 1u);
        EXPECT_EQ(one.Length(), 0.0f);
        EXPECT_EQ(one.PointAt(1.0f), (Vector3{3, 1, 2}));
        EXPECT_EQ(one.DirectionAt(0.0f), Vector3::Zero());
    }
}

}  // namespace
