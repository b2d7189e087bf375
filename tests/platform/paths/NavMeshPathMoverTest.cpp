/*
 * Walks an enemy over a flat navigation mesh and checks how the path mover drives the agent on the
 * same object. A fixture builds the level, adds the mover on request and records its two events,
 * the waypoints reached and the end of the path. Tests step the engine frame by frame until enough
 * events have come in, then compare the recorded order with the expected one. The mover decides
 * where to go next and the agent does the walking, so several tests also change the agent directly
 * to see what the mover leaves alone.
 */
#include "platform/paths/NavMeshPathMover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavMeshBuilder.h"
#include "platform/engine/nav/NavMeshSurface.h"
#include "tests/platform/paths/PathFixture.h"

namespace {

using engine::Engine;
using engine::NavMeshAgent;
using engine::SceneObject;
using engine::Vector3;
using paths::LoopType;
using paths::NavMeshPathMover;
using paths::PathManager;
using Indices = std::vector<int>;
using Lines = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60.0f;
// Shared by the agent's setup and the arrival checks, which allow this distance plus a small
// margin.
constexpr float kRadius = 0.4f;

// A patrol square in the middle of the yard, 12 m a side.
const std::vector<Vector3> kSquare = {{-6, 0, -6}, {6, 0, -6}, {6, 0, 6}, {-6, 0, 6}};

// Ignores height, so a gap between the agent's height and the waypoint's doesn't count as a miss.
float Horizontal(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A tiny level: a flat yard of 30 m by 30 m with its navigation mesh built from the floor's
// triangles, and one enemy with a navigation agent standing in the middle. Public, so that
// a table of walks can make a fresh level per case.
class NavWalk : public ::testing::Test {
public:
    // The mesh is put in the scene before the agent is added, so the agent has ground to stand on
    // from the start.
    NavWalk() {
        engine::NavMeshGeometry floor;
        floor.AddQuad(-15, -15, 15, 15, 0);
        std::shared_ptr<engine::NavMesh> mesh = engine::NavMeshBuilder::Build(floor);
        engine.CreateObject("NavMesh").AddComponent<engine::NavMeshSurface>(
            [&](engine::NavMeshSurface& surface) { surface.SetMesh(mesh); });
        agent = &enemy.AddComponent<NavMeshAgent>([](NavMeshAgent& a) {
            a.SetRadius(kRadius);
            a.SetSpeed(6.0f);
            a.SetAcceleration(40.0f);
        });
    }

    PathManager& Path(const std::string& name, const std::vector<Vector3>& points) {
        return pathstest::MakePath(engine.Scenes().ActiveScene(), name, points);
    }

    // Adds a mover to the enemy and starts recording its events. The defaults are set before
    // `setup` runs, so a test can override them, as the table of walks does with moveToPath. The
    // handlers are attached once AddComponent has returned, which is early enough: even a mover
    // placed on its first waypoint has that one recorded.
    NavMeshPathMover& Mover(PathManager& path,
                            const std::function<void(NavMeshPathMover&)>& setup = {}) {
        NavMeshPathMover& mover = enemy.AddComponent<NavMeshPathMover>([&](NavMeshPathMover& m) {
            m.path = path;
            m.moveToPath = true;
            if (setup) {
                setup(m);
            }
        });
        mover.WaypointReached.AddClosure([this](int index) { reached.push_back(index); });
        mover.PathEnded.AddClosure([this] { ++ended; });
        return mover;
    }

    // Steps frames until `done` holds or `seconds` of game time have passed.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) {
            engine.Step(kFrame);
            if (done()) {
                return true;
            }
        }
        return false;
    }
    // Counts from the start of the test or the last clear of `reached`, not from this call: after
    // two waypoints, asking for 3 waits for one more.
    bool RunUntilReached(std::size_t count, float seconds = 30.0f) {
        return RunUntil([&] { return reached.size() >= count; }, seconds);
    }

    Vector3 Where() const { return enemy.GetTransform().Position(); }

    Engine engine;
    // Must be declared after `engine`, since members are initialised in order of declaration and
    // this one is created from it.
    SceneObject& enemy = engine.CreateObject("Enemy");
    NavMeshAgent* agent = nullptr;
    Indices reached;
    int ended = 0;
};

TEST_F(NavWalk, SendsItsAgentFromWaypointToWaypoint) {
    NavMeshPathMover& mover = Mover(Path("Square", kSquare));
    std::vector<float> misses;
    mover.WaypointReached.AddClosure([&](int index) {
        // The position is read inside the event because the agent is sent on to the next waypoint
        // afterwards.
        misses.push_back(Horizontal(Where(), kSquare[static_cast<std::size_t>(index)]));
    });
    engine.Step(kFrame);
    EXPECT_EQ(mover.TargetWaypoint(), 0);
    EXPECT_TRUE(mover.IsMoving());

    ASSERT_TRUE(RunUntilReached(1));
    EXPECT_EQ(mover.TargetWaypoint(), 1);
    ASSERT_TRUE(RunUntil([&] { return ended > 0; }, 30.0f));
    EXPECT_EQ(reached, (Indices{0, 1, 2, 3}));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(mover.IsMoving());
    // After the end the last waypoint stays the current one, and -1 says that there is no further
    // target.
    EXPECT_EQ(mover.CurrentWaypoint(), 3);
    EXPECT_EQ(mover.TargetWaypoint(), -1);
    for (float miss : misses) {
        EXPECT_LE(miss, kRadius + 0.05f) << "reached means arrived within the agent's radius";
    }
}

struct WalkCase {
    std::string name;
    std::vector<Vector3> points;
    LoopType loopType;
    bool reverse;
    bool moveToPath;
    // A looping walk has no last waypoint, so only this many are compared. Ping-pong visits a
    // turning point once: 2, 3, 2 and not 2, 3, 3, 2.
    Indices expected;  // the first waypoints reached
    bool ends;
};

TEST(NavMeshPathMoverTest, WalksEachWayAndLoopTypeInItsOrder) {
    const std::vector<WalkCase> cases = {
        {"reversed", kSquare, LoopType::Once, true, true, {3, 2, 1, 0}, true},
        {"reversed, placed on the end", kSquare, LoopType::Once, true, false, {3, 2, 1, 0}, true},
        {"loop", kSquare, LoopType::Loop, false, true, {0, 1, 2, 3, 0, 1}, false},
        {"reversed loop", kSquare, LoopType::Loop, true, true, {3, 2, 1, 0, 3, 2}, false},
        {"ping-pong", kSquare, LoopType::PingPong, false, false, {0, 1, 2, 3, 2, 1, 0, 1}, false},
        {"reversed ping-pong",
         kSquare,
         LoopType::PingPong,
         true,
         true,
         {3, 2, 1, 0, 1, 2, 3},
         false},
        {"one waypoint loops no further", {{4, 0, 4}}, LoopType::Loop, false, true, {0}, true},
    };
    for (const WalkCase& c : cases) {
        // The fixture is abstract until TestBody is defined, so this empty one lets each case make
        // its own level, with a fresh engine and empty records.
        struct Level : NavWalk {
            void TestBody() override {}
        } level;
        SCOPED_TRACE(c.name);
        NavMeshPathMover& mover = level.Mover(level.Path("P", c.points), [&](NavMeshPathMover& m) {
            m.loopType = c.loopType;
            m.reverse = c.reverse;
            m.moveToPath = c.moveToPath;
        });
        // A reversed walk begins at the last point, index 3 of the square.
        const Vector3 start = c.points[c.reverse ? c.points.size() - 1 : 0];
        level.engine.Step(kFrame);
        if (!c.moveToPath) {
            EXPECT_LE(Horizontal(level.Where(), start), 0.05f) << "placed on the first waypoint";
        }
        // The result isn't checked here: a walk that falls short shows up in the comparison below,
        // with the waypoints it did reach.
        level.RunUntilReached(c.expected.size(), 40.0f);
        // Half a second more gives a finished walk time to report its end, and an endless one time
        // to show that it doesn't.
        level.engine.StepFrames(30);
        Indices first = level.reached;
        // Cuts off waypoints reached in the extra frames. Taking the smaller size matters, since
        // resizing a short list upwards would fill it with zeros that look like waypoint 0.
        first.resize(std::min(first.size(), c.expected.size()));
        EXPECT_EQ(first, c.expected);
        EXPECT_EQ(level.ended, c.ends ? 1 : 0);
        EXPECT_EQ(mover.IsMoving(), !c.ends);
    }
}

TEST_F(NavWalk, StopHaltsTheAgentStartBeginsAgainPauseAndResumeGoOn) {
    NavMeshPathMover& mover = Mover(Path("Square", kSquare));
    ASSERT_TRUE(RunUntilReached(2));
    engine.StepFrames(30);  // on the way to waypoint 2
    mover.Stop();
    EXPECT_TRUE(agent->IsStopped());
    const Vector3 stoppedAt = Where();
    engine.StepFrames(120);
    // At a speed of 6, braking at 40 would take about 0.45, so this bound asks for a halt almost
    // on the spot. Without one, the two seconds would carry the agent up to 12 further.
    EXPECT_LT(Vector3::Distance(Where(), stoppedAt), 0.1f);
    EXPECT_FALSE(mover.IsMoving());
    EXPECT_EQ(reached, (Indices{0, 1}));

    mover.Start();
    EXPECT_FALSE(agent->IsStopped());
    ASSERT_TRUE(RunUntilReached(3));
    EXPECT_EQ(reached, (Indices{0, 1, 0})) << "started again, it walks the path from its start";

    engine.StepFrames(30);
    mover.Pause();
    EXPECT_TRUE(mover.IsPaused());
    const Vector3 pausedAt = Where();
    engine.StepFrames(120);
    EXPECT_LT(Vector3::Distance(Where(), pausedAt), 0.1f);
    mover.Resume();
    // Waypoint 0 was the last one reached before the pause, so the target is still 1. Start would
    // have gone back to 0.
    EXPECT_EQ(mover.TargetWaypoint(), 1);
    ASSERT_TRUE(RunUntilReached(4));
    EXPECT_EQ(reached, (Indices{0, 1, 0, 1})) << "resumed, it walks on to the same waypoint";
}

TEST_F(NavWalk, SetPathSwitchesAWalkInProgress) {
    PathManager& square = Path("Square", kSquare);
    PathManager& lane = Path("Lane", {{-12, 0, 12}, {0, 0, 12}, {12, 0, 12}});
    NavMeshPathMover& mover = Mover(square);
    ASSERT_TRUE(RunUntilReached(2));
    engine.StepFrames(20);

    // No Start is needed here: a mover that is walking takes up the new path at once, and its
    // count begins again at 0.
    mover.SetPath(lane);
    EXPECT_EQ(mover.TargetWaypoint(), 0) << "it makes for the new path's first waypoint";
    ASSERT_TRUE(RunUntil([&] { return ended > 0; }, 30.0f));
    EXPECT_EQ(reached, (Indices{0, 1, 0, 1, 2}));
    EXPECT_LE(Horizontal(Where(), {12, 0, 12}), kRadius + 0.05f);

    // How an enemy switches paths: stop, set the reverse flag, give it a path, start.
    reached.clear();
    mover.Stop();
    // Set before Start, which then begins at the far end of the new path.
    mover.reverse = true;
    mover.SetPath(square);
    EXPECT_FALSE(mover.IsMoving()) << "a stopped mover waits for Start";
    mover.Start();
    ASSERT_TRUE(RunUntilReached(4));
    EXPECT_EQ(reached, (Indices{3, 2, 1, 0}));
}

TEST_F(NavWalk, SpeedIsTheAgentsOwnUnlessTheMoverGivesOne) {
    agent->SetSpeed(2.5f);
    NavMeshPathMover& mover = Mover(Path("Square", kSquare));
    engine.Step(kFrame);
    EXPECT_EQ(agent->Speed(), 2.5f) << "speed 0 keeps the agent's";

    mover.speed = 5.0f;
    // The field takes effect through Start, while ChangeSpeed below reaches the agent straight
    // away.
    mover.Start();
    EXPECT_EQ(agent->Speed(), 5.0f);
    mover.ChangeSpeed(7.0f);
    EXPECT_EQ(agent->Speed(), 7.0f);

    agent->SetSpeed(10.0f);  // a provoked enemy runs
    // Two waypoints are passed, so the mover has sent the agent off again in between without
    // putting back its own 7.
    ASSERT_TRUE(RunUntilReached(2));
    EXPECT_EQ(agent->Speed(), 10.0f) << "the walk leaves the agent's speed alone";
}

TEST_F(NavWalk, ArrivingWhereSomethingElseSentTheAgentIsNoWaypoint) {
    NavMeshPathMover& mover = Mover(Path("Square", kSquare));
    ASSERT_TRUE(RunUntilReached(1));
    // The mover still waits for waypoint 1, so the agent's arrival at this other place must not
    // count for it. It doesn't pull the agent back either: that takes the Start below, which walks
    // the path from waypoint 0 again.
    ASSERT_TRUE(agent->SetDestination({0, 0, 10}));  // the chase takes over
    ASSERT_TRUE(RunUntil([&] { return agent->HasArrived(); }, 10.0f));
    engine.StepFrames(60);
    EXPECT_EQ(reached, (Indices{0}));
    EXPECT_TRUE(mover.IsMoving());
    EXPECT_EQ(mover.TargetWaypoint(), 1);

    mover.Start();  // sent back onto its path
    ASSERT_TRUE(RunUntilReached(3));
    EXPECT_EQ(reached, (Indices{0, 0, 1}));
}

TEST_F(NavWalk, MissingPiecesLogOneLineAndLeaveItStanding) {
    PathManager& bare = Path("Bare", {});
    struct Case {
        std::string name;
        // A Ref rather than a C++ reference, so that the "no path" case can hold null.
        engine::Ref<PathManager> path;
        bool withAgent;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"no agent", bare, false, "NavMeshPathMover on \"Loner\": no NavMeshAgent on its object"},
        {"no path", nullptr, true, "NavMeshPathMover on \"Loner\": no path to follow"},
        {"no waypoints", bare, true,
         "NavMeshPathMover on \"Loner\": path \"Bare\" has no waypoints"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& loner = engine.CreateObject("Loner");
        loner.GetTransform().SetPosition({2, 0, 2});
        if (c.withAgent) {
            loner.AddComponent<NavMeshAgent>();
        }
        // Opened anew for each case, after the agent is added and before the mover is, so it holds
        // the lines of this one mover.
        engine::LogCapture log;
        NavMeshPathMover& mover =
            loner.AddComponent<NavMeshPathMover>([&](NavMeshPathMover& m) { m.path = c.path; });
        // Thirty frames show that the complaint is logged once and not repeated on each frame.
        engine.StepFrames(30);
        EXPECT_EQ(log.Lines(), (Lines{c.line}));
        EXPECT_FALSE(mover.IsMoving());
        EXPECT_LT(Horizontal(loner.GetTransform().Position(), {2, 0, 2}), 0.05f);
        engine.Destroy(loner);
    }
}

TEST_F(NavWalk, AWaypointOffTheMeshIsSkippedWithOneLine) {
    engine::LogCapture log;
    // The yard reaches 15 from its middle, so the point at 80 has no mesh under it. The walk goes
    // from waypoint 0 straight on to 2, which keeps its own index in the event.
    Mover(Path("Cliff", {{-6, 0, -6}, {80, 0, 80}, {6, 0, 6}}));
    ASSERT_TRUE(RunUntil([&] { return ended > 0; }, 30.0f));
    EXPECT_EQ(reached, (Indices{0, 2}));
    EXPECT_EQ(log.Lines(),
              (Lines{"NavMeshPathMover on \"Enemy\": waypoint 1 of path \"Cliff\" is off the "
                     "navigation mesh"}));
}

}  // namespace
