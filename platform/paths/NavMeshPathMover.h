#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/paths/LoopType.h"
#include "platform/paths/PathManager.h"
#include "platform/paths/PathMover.h"

namespace engine {
class NavMeshAgent;
}

namespace paths {

// Walks its object from waypoint to waypoint of a path over the navigation mesh, through the
// NavMeshAgent on the same object: it sends the agent to a waypoint and, once the agent has
// arrived there (within its arrival distance), on to the next. The agent finds the way
// round walls and other enemies; the mover only decides where to go next. This is how the
// game's ground enemies patrol, and what they are switched to another path with.
//
// The mover reads where the waypoints are when it starts. It counts a waypoint as reached
// only while the agent is still heading where the mover sent it: when something else
// steers the agent (the chase after the player), arriving there is no waypoint, and the
// walk waits until it is started again.
class NavMeshPathMover final : public PathMover {
public:
    // Metres per second given to the agent when a walk starts and by ChangeSpeed; 0 or below
    // leaves the agent at its own speed (what an enemy that was made to run keeps).
    float speed = 0.0f;

    // Begins walking the path from its start (its end, when reversed) and lets the agent
    // move. Without an agent, a path or waypoints the mover stays put and logs one line.
    void Start() override;
    // Stops the agent where it is; Start begins the path again from its start.
    void Stop() override;
    // Stops the agent until Resume, which walks on to the same waypoint.
    void Pause() override;
    void Resume() override;
    // Changes the path; a mover that is walking starts the new path at once.
    void SetPath(engine::Ref<PathManager> newPath) override;
    // Sets `speed` and gives it to the agent at once.
    void ChangeSpeed(float metresPerSecond);

    bool IsMoving() const override { return moving_ && !paused_; }
    bool IsPaused() const override { return moving_ && paused_; }
    // Index in the path of the waypoint reached last in this walk, -1 before the first.
    int CurrentWaypoint() const override { return currentWaypoint_; }
    // Index in the path of the waypoint the agent is sent to, -1 when not walking.
    int TargetWaypoint() const;

    void OnStart() override;
    void OnUpdate() override;

private:
    engine::NavMeshAgent* Agent();
    // The walk index after `target_` in the walking direction, -1 when the walk ends there.
    int NextTarget();
    // Sends the agent to the walk's target, skipping (with one line each) waypoints that
    // lie off the navigation mesh. False when none of them is on it.
    bool HeadForTarget(engine::NavMeshAgent& agent);
    // The agent still goes where the mover sent it.
    bool StillSentThere(engine::NavMeshAgent& agent);
    void ReachTarget(engine::NavMeshAgent& agent);
    void End();

    engine::Ref<engine::NavMeshAgent> agent_;
    std::vector<engine::Vector3> positions_;  // the waypoints in walking order
    std::vector<int> order_;                  // and their indices in the path
    int target_ = -1;                         // walk index the agent is sent to
    int direction_ = 1;                       // -1 while a ping-pong walk goes back
    engine::Vector3 sentTo_;                  // the agent's destination on the mesh
    bool sentToKnown_ = false;  // false until the agent is on a mesh to say where that is
    bool placed_ = false;       // put on the first waypoint: reached in the next update
    bool moving_ = false;
    bool paused_ = false;
    bool commanded_ = false;  // told to start, stop or change path before OnStart
    int currentWaypoint_ = -1;
    std::uint64_t walk_ = 0;  // changes whenever a walk begins or stops
};

}  // namespace paths
