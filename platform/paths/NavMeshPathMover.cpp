/*
 * Steps a NavMeshAgent along a list of waypoints, sending one destination at a time and waiting
 * for arrival before choosing the next. Start takes a snapshot of positions and path indices, and
 * OnUpdate polls the agent until ReachTarget can announce the waypoint and send it on. Event
 * handlers may call back into the mover, so the methods that begin or stop a walk bump a shared
 * counter that ReachTarget checks after raising its event. A pause leaves the walk marked as
 * moving and keeps its target.
 */
#include "platform/paths/NavMeshPathMover.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/log/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/nav/NavMeshAgent.h"

namespace paths {

using engine::NavMeshAgent;
using engine::Vector3;

namespace {

// How far the agent's destination may lie from where the mover sent it and still be the
// same errand. Anything further is someone else's order (the chase after the player).
constexpr float kSameDestination = 0.25f;

// Ignores height, which StillSentThere checks separately with a wider tolerance.
float HorizontalDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

// A Start, Stop or SetPath made before this runs sets commanded_, so the automatic start does not
// override it.
void NavMeshPathMover::OnStart() {
    if (moveOnStart && !commanded_) {
        Start();
    }
}

void NavMeshPathMover::OnUpdate() {
    if (!moving_ || paused_) {
        return;
    }
    NavMeshAgent* agent = agent_.Get();
    if (agent == nullptr) {
        Stop();  // the agent was removed: nothing left to walk with
        return;
    }
    if (placed_) {
        // Cleared before ReachTarget, because a handler there may call Start, which can set it
        // again for the new walk.
        placed_ = false;
        ReachTarget(*agent);
        return;
    }
    if (!sentToKnown_) {
        if (!agent->IsOnNavMesh()) {
            return;  // it walks once a mesh is there
        }
        // The agent's own destination is recorded, not the waypoint's position, since
        // StillSentThere later compares against what the agent reports.
        sentTo_ = agent->Destination();
        sentToKnown_ = true;
    }
    if (agent->PathPending() || !agent->HasArrived() || !StillSentThere(*agent)) {
        return;
    }
    ReachTarget(*agent);
}

NavMeshAgent* NavMeshPathMover::Agent() {
    if (!agent_) {
        agent_ = GetComponent<NavMeshAgent>();
    }
    return agent_.Get();
}

void NavMeshPathMover::Start() {
    commanded_ = true;
    // Tells a ReachTarget that is still raising its event that its walk is over, even when the new
    // walk is already moving.
    ++walk_;
    moving_ = false;
    paused_ = false;
    placed_ = false;
    target_ = -1;
    currentWaypoint_ = -1;
    NavMeshAgent* agent = Agent();
    if (agent == nullptr) {
        engine::Log::Errorf("NavMeshPathMover on \"{}\": no NavMeshAgent on its object", Name());
        return;
    }
    std::optional<PathManager::Waypoints> waypoints = PathManager::WalkOrder(path, reverse, *this);
    if (!waypoints) {
        return;
    }
    positions_ = std::move(waypoints->positions);
    order_ = std::move(waypoints->indices);
    direction_ = 1;
    target_ = 0;
    if (speed > 0.0f) {
        agent->SetSpeed(speed);
    }
    // Stop and Pause leave the agent stopped, so a new walk has to release it.
    agent->SetStopped(false);
    moving_ = true;
    if (!moveToPath) {
        // Placed on the first waypoint; an agent not on a mesh yet joins it from there.
        if (!agent->Warp(positions_.front())) {
            GetTransform().SetPosition(positions_.front());
        }
        // Drops any route the agent had from before, so it stays on the first waypoint until
        // ReachTarget sends it on.
        agent->ResetPath();
        placed_ = true;
        return;
    }
    if (!HeadForTarget(*agent)) {
        moving_ = false;
    }
}

void NavMeshPathMover::Stop() {
    commanded_ = true;
    ++walk_;
    moving_ = false;
    paused_ = false;
    placed_ = false;
    target_ = -1;
    if (NavMeshAgent* agent = Agent()) {
        agent->SetStopped(true);
    }
}

void NavMeshPathMover::Pause() {
    if (!moving_ || paused_) {
        return;
    }
    paused_ = true;
    if (NavMeshAgent* agent = Agent()) {
        agent->SetStopped(true);
    }
}

void NavMeshPathMover::Resume() {
    if (!paused_) {
        return;
    }
    paused_ = false;
    if (NavMeshAgent* agent = Agent()) {
        agent->SetStopped(false);
    }
}

void NavMeshPathMover::SetPath(engine::Ref<PathManager> newPath) {
    commanded_ = true;
    path = newPath;
    // A paused walk still counts as moving, so it restarts too, and Start clears the pause.
    if (moving_) {
        Start();
    }
}

void NavMeshPathMover::ChangeSpeed(float metresPerSecond) {
    speed = metresPerSecond;
    NavMeshAgent* agent = Agent();
    if (speed > 0.0f && agent != nullptr) {
        agent->SetSpeed(speed);
    }
}

int NavMeshPathMover::TargetWaypoint() const {
    return moving_ && target_ >= 0 ? order_[static_cast<std::size_t>(target_)] : -1;
}

// Works on walk indices and may flip direction_, so call it once per step. With three waypoints,
// PingPong gives 0, 1, 2, 1, 0, 1, while Loop gives 0, 1, 2, 0.
int NavMeshPathMover::NextTarget() {
    const int last = static_cast<int>(positions_.size()) - 1;
    if (last == 0) {
        return -1;  // a single waypoint: nothing to go round or back along
    }
    if (direction_ > 0) {
        if (target_ < last) {
            return target_ + 1;
        }
        switch (loopType) {
            case LoopType::Once:
                return -1;
            case LoopType::Loop:
                return 0;
            case LoopType::PingPong:
                direction_ = -1;
                return last - 1;
        }
        return -1;
    }
    if (target_ > 0) {
        return target_ - 1;
    }
    direction_ = 1;
    return 1;
}

bool NavMeshPathMover::HeadForTarget(NavMeshAgent& agent) {
    // Looping walks of two or more waypoints never get -1 from NextTarget, so the count is what
    // ends the search when no destination is accepted.
    for (std::size_t tries = 0; tries < positions_.size(); ++tries) {
        const auto target = static_cast<std::size_t>(target_);
        if (agent.SetDestination(positions_[target])) {
            sentToKnown_ = agent.IsOnNavMesh();
            sentTo_ = agent.Destination();
            return true;
        }
        const PathManager* walked = path.Get();
        engine::Log::Errorf(
            "NavMeshPathMover on \"{}\": waypoint {} of path \"{}\" is off the navigation mesh",
            Name(), order_[target], walked != nullptr ? walked->Name() : std::string());
        const int next = NextTarget();
        if (next < 0) {
            return false;
        }
        target_ = next;
    }
    return false;
}

// An offset of 0.2 in x and 0.1 in z is about 0.22 and passes; 0.2 in both is about 0.28 and
// fails.
bool NavMeshPathMover::StillSentThere(NavMeshAgent& agent) {
    return HorizontalDistance(agent.Destination(), sentTo_) <= kSameDestination &&
           std::fabs(agent.Destination().y - sentTo_.y) <= 1.0f;
}

void NavMeshPathMover::ReachTarget(NavMeshAgent& agent) {
    // Taken before the event: a handler that calls Start leaves moving_ true, and only the changed
    // count shows that target_ now belongs to another walk.
    const std::uint64_t walk = walk_;
    currentWaypoint_ = order_[static_cast<std::size_t>(target_)];
    WaypointReached.Raise(currentWaypoint_);
    if (walk_ != walk || !moving_) {
        return;  // a handler stopped or redirected the walk
    }
    const int next = NextTarget();
    if (next < 0) {
        End();
        return;
    }
    target_ = next;
    if (!HeadForTarget(agent)) {
        // The walk ends here without PathEnded, as no further waypoint was reached.
        ++walk_;
        moving_ = false;
        target_ = -1;
    }
}

void NavMeshPathMover::End() {
    ++walk_;
    moving_ = false;
    paused_ = false;
    target_ = -1;
    // Raised last, with the state already cleared, so a handler can call Start without its new
    // walk being overwritten.
    PathEnded.Raise();
}

}  // namespace paths
