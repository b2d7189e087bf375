/*
 * Steps an engine frame by frame to check how a SplinePathMover carries an object along the
 * waypoints of a path. The fixture owns the engine and one walker; Mover attaches the component
 * with handlers that record waypoints and endings, and Walk advances time while measuring the
 * distance covered. Those records grow through a test, so later expectations include earlier
 * waypoints unless the test clears them. The loop-type test builds its own engine for each row
 * instead, so that no row inherits another's state. Speeds and durations are picked to match the
 * path: the straight legs of the zigzag are about 7.2, 10 and 7.2 m, which tells how many
 * waypoints a walk should pass.
 */
#include "platform/paths/SplinePathMover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "tests/platform/paths/PathFixture.h"

namespace {

using engine::Engine;
using engine::SceneObject;
using engine::Vector3;
using paths::LoopType;
using paths::PathManager;
using paths::SplinePathMover;
using Indices = std::vector<int>;

// Dividing a speed by 60 gives the normal length of one step, 0.1 m at 6 m/s, and the step limits
// in the tests are built from that.
constexpr float kFrame = 1.0f / 60.0f;

// A zigzag through a yard, the kind of path an enemy patrols.
const std::vector<Vector3> kZigzag = {{0, 0, 0}, {6, 0, 4}, {12, 0, -4}, {18, 0, 0}};

// One enemy and the paths it may walk, stepped a frame at a time.
class SplineWalk : public ::testing::Test {
protected:
    // The path goes into the scene the walker lives in, and the test holds only a reference to it.
    PathManager& Path(const std::string& name, const std::vector<Vector3>& points) {
        return pathstest::MakePath(engine.Scenes().ActiveScene(), name, points);
    }

    // The path is set before the caller's setup runs, so setup may still replace it. The recording
    // handlers are attached before a frame has run, which is why even the first waypoint shows up
    // in reached.
    SplinePathMover& Mover(PathManager& path,
                           const std::function<void(SplinePathMover&)>& setup = {}) {
        SplinePathMover& mover = walker.AddComponent<SplinePathMover>([&](SplinePathMover& m) {
            m.path = path;
            // Calling an empty std::function throws, and the default argument is an empty one.
            if (setup) {
                setup(m);
            }
        });
        mover.WaypointReached.AddClosure([this](int index) { reached.push_back(index); });
        mover.PathEnded.AddClosure([this] { ++ended; });
        return mover;
    }

    Vector3 Where() const { return walker.GetTransform().Position(); }

    // Steps frame by frame, summing how far the walker went and the longest single step.
    float Walk(float seconds) {
        float covered = 0.0f;
        // The division is done in floats and may land just under a whole number, so truncating
        // could drop a frame; rounding makes 0.5 s exactly 30 frames.
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) {
            const Vector3 before = Where();
            engine.Step(kFrame);
            // The straight line between two frames cuts a bend slightly, so the sum can fall a
            // little short of the true arc length.
            const float step = Vector3::Distance(before, Where());
            covered += step;
            // The maximum carries over from one Walk to the next, so a test interested in one
            // stretch sets longestStep to zero first.
            longestStep = std::max(longestStep, step);
        }
        return covered;
    }

    Engine engine;
    // Members are initialized in the order they are declared, so engine has to stay above the
    // walker it creates.
    SceneObject& walker = engine.CreateObject("Enemy");
    Indices reached;
    int ended = 0;
    float longestStep = 0.0f;
};

TEST_F(SplineWalk, PassesThroughEveryWaypointInOrderThenStops) {
    PathManager& path = Path("Yard", kZigzag);
    SplinePathMover& mover = Mover(path, [](SplinePathMover& m) { m.speed = 6.0f; });
    std::vector<float> misses;
    // Measuring inside the event shows that the walker already stands on the waypoint when it is
    // reported, not merely somewhere near it at the end of the frame.
    mover.WaypointReached.AddClosure([&](int index) {
        misses.push_back(Vector3::Distance(Where(), kZigzag[static_cast<std::size_t>(index)]));
    });

    // Half a second at 6 m/s is 3 m, well short of waypoint 1, which is at least 7.2 m away. The
    // ten seconds that follow are ample for the whole path, about 24.4 m in straight lines or some
    // 4 s of walking.
    Walk(0.5f);
    EXPECT_EQ(reached, (Indices{0})) << "it begins on the first waypoint";
    Walk(10.0f);
    EXPECT_EQ(reached, (Indices{0, 1, 2, 3}));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(mover.IsMoving());
    EXPECT_EQ(mover.CurrentWaypoint(), 3);
    for (float miss : misses) {
        EXPECT_LT(miss, 1e-3f) << "it stands on each waypoint as it is reported";
    }
    EXPECT_LT(Vector3::Distance(Where(), kZigzag.back()), 1e-3f);
    // The comparison with zero is exact because a finished mover must leave the position alone,
    // not just nearly so.
    EXPECT_EQ(Walk(1.0f), 0.0f);
    EXPECT_EQ(reached.size(), 4u);
}

struct SpeedCase {
    float speed;      // metres per second
    float timeScale;  // game time per real second
    float expected;   // metres covered in 2 real seconds
};

TEST_F(SplineWalk, CoversItsSpeedInArcLengthPerSecondOfGameTime) {
    // The longest case covers 15 m, less than the length of the path, so the walker is still under
    // way when a case ends. The third case shows the scaling: 4 m/s for 2 real seconds at half
    // speed is 4 m.
    const std::vector<SpeedCase> cases = {
        {3.0f, 1.0f, 6.0f}, {7.5f, 1.0f, 15.0f}, {4.0f, 0.5f, 4.0f}, {4.0f, 0.0f, 0.0f}};
    PathManager& path = Path("Yard", kZigzag);
    SplinePathMover& mover = Mover(path);
    engine.Step(kFrame);
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s at time scale " << c.timeScale);
        mover.speed = c.speed;
        // Start puts the walker back on the first waypoint at once, outside Walk, so the jump back
        // does not count as distance covered.
        mover.Start();
        engine.GetTime().SetTimeScale(c.timeScale);
        const float covered = Walk(2.0f);
        // Two percent of 6 m allows an error of 0.12 m. The small constant is for the frozen case,
        // where the percentage is 0 and EXPECT_LT-style slack would vanish.
        EXPECT_NEAR(covered, c.expected, c.expected * 0.02f + 1e-6f);
        EXPECT_TRUE(mover.IsMoving());
    }
}

TEST_F(SplineWalk, StandsStillWhileGameTimeIsFrozenAndGoesOnFromThere) {
    PathManager& path = Path("Yard", kZigzag);
    SplinePathMover& mover = Mover(path, [](SplinePathMover& m) { m.speed = 6.0f; });
    // Nine metres at 6 m/s lies between waypoints 1 and 2, so time freezes in the middle of a leg.
    Walk(1.5f);
    const Vector3 frozenAt = Where();
    engine.GetTime().SetTimeScale(0.0f);
    Walk(3.0f);
    EXPECT_EQ(Where(), frozenAt);
    EXPECT_TRUE(mover.IsMoving());
    EXPECT_EQ(reached, (Indices{0, 1}));

    engine.GetTime().SetTimeScale(1.0f);
    longestStep = 0.0f;
    Walk(0.5f);
    // The limit is 0.105 m, a normal step plus five percent. Catching up on the three frozen
    // seconds would show as a jump of up to 18 m.
    EXPECT_LT(longestStep, 6.0f * kFrame * 1.05f) << "no jump when time goes on";
}

struct LoopCase {
    LoopType loopType;
    bool reverse;
    Indices expected;  // waypoints reached in the first 13 seconds
    bool stillMoving;
};

// A triangle of 10 m sides walked at 5 m/s: a waypoint every 2 seconds or so.
TEST(SplinePathMoverTest, EachLoopTypeVisitsTheWaypointsInItsOrder) {
    const std::vector<Vector3> triangle = {{0, 0, 0}, {10, 0, 0}, {5, 0, 8.66f}};
    // PingPong reports an end waypoint once when it turns, so 2 is followed by 1 and not by
    // another 2. Loop walks from the last waypoint to the first as one more leg, and reverse
    // mirrors both patterns.
    const std::vector<LoopCase> cases = {
        {LoopType::Once, false, {0, 1, 2}, false},
        {LoopType::Once, true, {2, 1, 0}, false},
        {LoopType::Loop, false, {0, 1, 2, 0, 1, 2, 0}, true},
        {LoopType::Loop, true, {2, 1, 0, 2, 1, 0, 2}, true},
        {LoopType::PingPong, false, {0, 1, 2, 1, 0, 1, 2}, true},
        {LoopType::PingPong, true, {2, 1, 0, 1, 2, 1, 0}, true},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop type " << static_cast<int>(c.loopType)
                                        << (c.reverse ? ", reversed" : ""));
        Engine engine;
        SceneObject& walker = engine.CreateObject("Enemy");
        PathManager& path = pathstest::MakePath(engine.Scenes().ActiveScene(), "T", triangle);
        Indices reached;
        SplinePathMover& mover = walker.AddComponent<SplinePathMover>([&](SplinePathMover& m) {
            m.path = path;
            m.speed = 5.0f;
            m.loopType = c.loopType;
            m.reverse = c.reverse;
        });
        mover.WaypointReached.AddClosure([&](int index) { reached.push_back(index); });
        float longestStep = 0.0f;
        for (int frame = 0; frame < 13 * 60; ++frame) {
            const Vector3 before = walker.GetTransform().Position();
            engine.Step(kFrame);
            // The first frame is left out because it may carry the walker from where it was
            // created to its starting waypoint, which for the reversed cases is 10 m away.
            if (frame > 0) {
                longestStep = std::max(longestStep,
                                       Vector3::Distance(before, walker.GetTransform().Position()));
            }
        }
        // Extra waypoints are cut off, but a short list must not be lengthened: resize pads with
        // 0, so six waypoints of the forward Loop case would become seven and match the expected
        // final 0.
        reached.resize(std::min(reached.size(), c.expected.size()));
        EXPECT_EQ(reached, c.expected);
        EXPECT_EQ(mover.IsMoving(), c.stillMoving);
        // A step is 0.083 m here and the limit 0.0875 m, so a Loop that jumped from the last
        // waypoint to the first would stand out at 10 m.
        EXPECT_LT(longestStep, 5.0f * kFrame * 1.05f)
            << "it walks every stretch, the way back to the start of a loop included";
    }
}

TEST_F(SplineWalk, StopHoldsStartBeginsAgainPauseAndResumeGoOn) {
    PathManager& path = Path("Yard", kZigzag);
    SplinePathMover& mover = Mover(path, [](SplinePathMover& m) { m.speed = 6.0f; });
    Walk(1.5f);
    mover.Stop();
    const Vector3 stoppedAt = Where();
    EXPECT_EQ(Walk(1.0f), 0.0f);
    EXPECT_FALSE(mover.IsMoving());
    EXPECT_EQ(reached, (Indices{0, 1}));

    mover.Start();
    // The position is read before another frame runs, so Start itself has to place the walker.
    EXPECT_LT(Vector3::Distance(Where(), kZigzag.front()), 1e-4f)
        << "started again, it begins the path from its start";
    // Twelve metres from the start is again between waypoints 1 and 2, but 3 m further than where
    // Stop left the walker, which keeps the two halts apart.
    Walk(2.0f);
    EXPECT_EQ(reached, (Indices{0, 1, 0, 1}));

    mover.Pause();
    EXPECT_TRUE(mover.IsPaused());
    const Vector3 pausedAt = Where();
    EXPECT_NE(pausedAt, stoppedAt) << "the fixture must not pause where it stopped";
    EXPECT_EQ(Walk(1.0f), 0.0f);
    mover.Resume();
    longestStep = 0.0f;
    Walk(0.1f);
    EXPECT_LT(longestStep, 6.0f * kFrame * 1.05f) << "resumed, it goes on from where it was";
    Walk(5.0f);
    // Resume adds only the waypoints still ahead, 2 and 3. Had it begun again like Start, another
    // 0 and 1 would stand before them.
    EXPECT_EQ(reached, (Indices{0, 1, 0, 1, 2, 3}));
}

TEST_F(SplineWalk, SetPathSwitchesAWalkInProgress) {
    PathManager& yard = Path("Yard", kZigzag);
    PathManager& road = Path("Road", {{0, 0, 50}, {10, 0, 50}, {20, 0, 50}});
    SplinePathMover& mover = Mover(yard, [](SplinePathMover& m) { m.speed = 6.0f; });
    Walk(1.5f);
    ASSERT_EQ(reached, (Indices{0, 1}));

    // The mover is under way, so the new path is taken up without a call to Start and its
    // waypoints are reported from 0.
    mover.SetPath(road);
    EXPECT_TRUE(mover.IsMoving());
    Walk(5.0f);
    EXPECT_EQ(reached, (Indices{0, 1, 0, 1, 2}));
    EXPECT_LT(Vector3::Distance(Where(), {20, 0, 50}), 1e-3f);

    // The way enemies switch paths: stop, reverse, give the path, start.
    reached.clear();
    mover.Stop();
    // The direction is changed while the mover stands still, so the coming Start begins at the
    // yard's last waypoint and reports 3, 2, 1, 0.
    mover.reverse = true;
    mover.SetPath(yard);
    EXPECT_FALSE(mover.IsMoving()) << "a stopped mover waits for Start";
    mover.Start();
    Walk(5.0f);
    EXPECT_EQ(reached, (Indices{3, 2, 1, 0}));
    EXPECT_LT(Vector3::Distance(Where(), kZigzag.front()), 1e-3f);
}

TEST_F(SplineWalk, MoveToPathCurvesInFromWhereItStandsOnTheFirstLapOnly) {
    // Home lies about 14.1 m from the first waypoint, far enough that a jump onto the path cannot
    // pass for a single step of 0.083 m.
    const Vector3 home{-10, 0, -10};
    walker.GetTransform().SetPosition(home);
    PathManager& path = Path("Square", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    Mover(path, [](SplinePathMover& m) {
        m.speed = 5.0f;
        m.loopType = LoopType::Loop;
        m.moveToPath = true;
    });
    engine.Step(kFrame);
    EXPECT_LT(Vector3::Distance(Where(), home), 5.0f * kFrame * 1.05f) << "no jump to the path";
    EXPECT_TRUE(reached.empty());

    // Six seconds at 5 m/s are 30 m, enough to finish the curve in from home and be on the square
    // before the distance to home is tracked.
    Walk(6.0f);
    ASSERT_FALSE(reached.empty());
    EXPECT_EQ(reached.front(), 0);
    float nearestHome = 1e9f;
    // Sixteen seconds cover about 80 m, two rounds of a square with 10 m sides, so the way from
    // the last waypoint back to the first is included.
    const int frames = static_cast<int>(16.0f / kFrame);
    for (int i = 0; i < frames; ++i) {
        engine.Step(kFrame);
        nearestHome = std::min(nearestHome, Vector3::Distance(Where(), home));
    }
    // The nearest corner is about 14.1 m from home; the limit of 10 m leaves room for the curve to
    // bulge outward between corners.
    EXPECT_GT(nearestHome, 10.0f) << "later laps keep to the path";
    EXPECT_LT(longestStep, 5.0f * kFrame * 1.05f);
    // The count is capped at the size of reached, because an iterator past the end would be
    // undefined if fewer than nine waypoints had come in.
    const Indices firstLaps(reached.begin(),
                            reached.begin() + std::min<std::ptrdiff_t>(9, std::ssize(reached)));
    EXPECT_EQ(firstLaps, (Indices{0, 1, 2, 3, 0, 1, 2, 3, 0}));
}

TEST_F(SplineWalk, FacesTheWayItWalks) {
    PathManager& line = Path("Line", {{0, 0, 0}, {10, 0, 0}});
    SplinePathMover& mover = Mover(line, [](SplinePathMover& m) {
        m.speed = 5.0f;
        m.loopType = LoopType::PingPong;
    });
    Walk(1.0f);
    EXPECT_LT(Vector3::Distance(walker.GetTransform().Forward(), Vector3::Right()), 1e-3f);
    // By now 3.5 s have passed, or 17.5 m on a 10 m line, so the walker is 7.5 m into its way
    // back.
    Walk(2.5f);  // turned round at the far end
    EXPECT_LT(Vector3::Distance(walker.GetTransform().Forward(), Vector3::Left()), 1e-3f);

    PathManager& slope = Path("Slope", {{0, 0, 0}, {0, 5, 10}});
    mover.SetPath(slope);
    Walk(0.5f);
    EXPECT_NEAR(walker.GetTransform().Forward().y, 0.0f, 1e-4f) << "a walker stays upright";
    EXPECT_GT(walker.GetTransform().Forward().z, 0.99f);
    mover.keepUpright = false;
    Walk(0.5f);
    // The slope rises 5 m over 10 m, so its length is the root of 125 and the unit direction has a
    // y of about 0.447.
    EXPECT_NEAR(walker.GetTransform().Forward().y, 5.0f / std::sqrt(125.0f), 1e-3f)
        << "a flyer pitches with the path";

    mover.orientToPath = false;
    walker.GetTransform().SetRotation(engine::Quaternion::Identity());
    // With orientToPath off the mover must leave the rotation alone, so the identity set from
    // outside has to survive half a second of walking.
    Walk(0.5f);
    EXPECT_EQ(walker.GetTransform().Rotation(), engine::Quaternion::Identity());
}

TEST_F(SplineWalk, AHandlerCanStopOrRedirectTheWalkOnAWaypoint) {
    PathManager& yard = Path("Yard", kZigzag);
    PathManager& road = Path("Road", {{0, 0, 50}, {10, 0, 50}});
    SplinePathMover& mover = Mover(yard, [](SplinePathMover& m) { m.speed = 300.0f; });
    mover.WaypointReached.AddClosure([&](int index) {
        // The handler stays attached for the rest of the test, so it checks the path as well as
        // the index and acts only on the yard.
        if (index == 1 && mover.path == &yard) {
            mover.Stop();
        }
    });
    engine.Step(kFrame);  // 5 m a frame: waypoint 1 is within the first frame's reach
    // The first leg is about 7.2 m in a straight line, so two steps of 5 m reach beyond waypoint
    // 1. What is left of the second step must be dropped once the handler has stopped the mover.
    engine.Step(kFrame);
    EXPECT_EQ(reached, (Indices{0, 1}));
    EXPECT_LT(Vector3::Distance(Where(), kZigzag[1]), 1e-4f)
        << "stopped on the waypoint, not past it";

    mover.WaypointReached.AddClosure([&](int index) {
        // Checking for the road keeps this handler from calling SetPath again when the yard
        // reports its own waypoint 0.
        if (index == 0 && mover.path == &road) {
            mover.SetPath(yard);
        }
    });
    mover.SetPath(road);
    mover.Start();
    engine.Step(kFrame);
    // The last 0 is the road's. The walker already stands on the start of the yard, but that
    // waypoint has not been reported by the end of this frame.
    EXPECT_EQ(reached, (Indices{0, 1, 0})) << "the road's first waypoint sends it to the yard";
    EXPECT_LT(Vector3::Distance(Where(), kZigzag[0]), 1e-4f);
}

TEST_F(SplineWalk, StartsWhenItsObjectStartsUnlessToldOtherwise) {
    SceneObject& group = engine.CreateObject("Level 3 enemies");
    // The group is inactive before the mover is added, so the mover has no chance to start until
    // the group is switched on.
    group.SetActive(false);
    walker.SetParent(&group);
    PathManager& path = Path("Yard", kZigzag);
    SplinePathMover& mover = Mover(path);
    Walk(1.0f);
    EXPECT_FALSE(mover.IsMoving());
    EXPECT_EQ(Where(), Vector3::Zero());
    group.SetActive(true);  // the level is being played
    Walk(0.5f);
    EXPECT_TRUE(mover.IsMoving());
    EXPECT_GT(Vector3::Distance(Where(), kZigzag.front()), 1.0f);

    SceneObject& idle = engine.CreateObject("Idle");
    idle.GetTransform().SetPosition({5, 5, 5});
    SplinePathMover& waiting = idle.AddComponent<SplinePathMover>([&](SplinePathMover& m) {
        m.path = path;
        m.moveOnStart = false;
    });
    Walk(1.0f);
    EXPECT_FALSE(waiting.IsMoving());
    EXPECT_EQ(idle.GetTransform().Position(), (Vector3{5, 5, 5}));

    SplinePathMover& halted = engine.CreateObject("Halted").AddComponent<SplinePathMover>(
        [&](SplinePathMover& m) { m.path = path; });
    // No frame has run since the component was added, so Stop comes before the automatic start and
    // must cancel it.
    halted.Stop();  // told before it started: the order stands
    Walk(0.5f);
    EXPECT_FALSE(halted.IsMoving());
}

// A path of one point has no length, so looping over it could report the same waypoint without
// end; the mover is expected to finish after the first arrival under each loop type.
TEST_F(SplineWalk, ASingleWaypointIsReachedOnceWhateverTheLoopType) {
    PathManager& spot = Path("Spot", {{3, 0, 3}});
    SplinePathMover& mover = Mover(spot, [](SplinePathMover& m) { m.moveToPath = true; });
    for (LoopType loopType : {LoopType::Once, LoopType::Loop, LoopType::PingPong}) {
        SCOPED_TRACE(static_cast<int>(loopType));
        reached.clear();
        ended = 0;
        // The walker goes back to the origin for each loop type, so it has about 4.2 m to cover
        // before it can report the waypoint.
        walker.GetTransform().SetPosition({0, 0, 0});
        mover.loopType = loopType;
        mover.Start();
        Walk(3.0f);
        EXPECT_EQ(reached, (Indices{0}));
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(mover.IsMoving());
        EXPECT_LT(Vector3::Distance(Where(), {3, 0, 3}), 1e-3f);
    }
}

TEST_F(SplineWalk, APathThatIsMissingOrEmptyLogsOneLineAndLeavesItStanding) {
    PathManager& empty = pathstest::MakePath(engine.Scenes().ActiveScene(), "Bare", {});
    struct Case {
        engine::Ref<PathManager> path;
        std::string line;
    };
    const std::vector<Case> cases = {
        {nullptr, "SplinePathMover on \"Enemy\": no path to follow"},
        {empty, "SplinePathMover on \"Enemy\": path \"Bare\" has no waypoints"},
    };
    walker.GetTransform().SetPosition({1, 2, 3});
    SplinePathMover& mover = walker.AddComponent<SplinePathMover>();
    for (const Case& c : cases) {
        // A capture is made for each case, so its lines hold only that case. Exactly one is
        // expected although Start is called and 60 frames follow, which means the complaint is not
        // repeated every frame.
        engine::LogCapture log;
        mover.path = c.path;
        mover.Start();
        Walk(1.0f);
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{c.line}));
        EXPECT_FALSE(mover.IsMoving());
        EXPECT_EQ(Where(), (Vector3{1, 2, 3}));
    }
}

}  // namespace
