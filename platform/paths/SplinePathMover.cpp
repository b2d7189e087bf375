/*
 * Walks an object along a curve, one frame at a time. Start takes a snapshot of the waypoints,
 * BuildLap makes the curve from it, and OnUpdate hands Advance the metres for the frame. Advance
 * steps from knot to knot; ReachKnot raises the waypoint events and picks the next knot, or
 * finishes through End. Event handlers may call Start, Stop or SetPath in the middle of this, so
 * walk_ changes at each start and stop, and running loops compare it before going on.
 */
#include "platform/paths/SplinePathMover.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log/Log.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"

namespace paths {

using engine::Vector3;

void SplinePathMover::OnStart() {
    // A Stop or Start given before this point wins over moveOnStart.
    if (moveOnStart && !commanded_) {
        Start();
    }
}

void SplinePathMover::OnUpdate() {
    if (!moving_ || paused_) {
        return;
    }
    Advance(std::max(speed, 0.0f) * GetTime().DeltaTime());
}

void SplinePathMover::Start() {
    commanded_ = true;
    // The old walk is ended before the lookup, so a failed lookup leaves the mover standing still.
    ++walk_;
    moving_ = false;
    paused_ = false;
    currentWaypoint_ = -1;
    std::optional<PathManager::Waypoints> waypoints = PathManager::WalkOrder(path, reverse, *this);
    if (!waypoints) {
        return;
    }
    positions_ = std::move(waypoints->positions);
    order_ = std::move(waypoints->indices);
    const Vector3 here = GetTransform().Position();
    const bool leadIn =
        moveToPath && Vector3::Distance(here, positions_.front()) >= CatmullRomSpline::kSamePoint;
    BuildLap(leadIn, here);
    direction_ = 1;
    distance_ = 0.0f;
    // Knot 0 still counts as ahead, so the first Advance reports the first waypoint.
    nextKnot_ = 0;
    moving_ = true;
    ApplyPose();
}

void SplinePathMover::Stop() {
    commanded_ = true;
    ++walk_;
    moving_ = false;
    paused_ = false;
}

void SplinePathMover::Pause() {
    paused_ = moving_;
}

void SplinePathMover::Resume() {
    paused_ = false;
}

void SplinePathMover::SetPath(engine::Ref<PathManager> newPath) {
    commanded_ = true;
    path = newPath;
    if (moving_) {
        Start();
    }
}

void SplinePathMover::BuildLap(bool leadIn, Vector3 leadPoint) {
    const bool loop = loopType == LoopType::Loop;
    std::vector<Vector3> points;
    curveIndex_.clear();
    if (leadIn) {
        points.push_back(leadPoint);
        curveIndex_.push_back(-1);
    }
    points.insert(points.end(), positions_.begin(), positions_.end());
    curveIndex_.insert(curveIndex_.end(), order_.begin(), order_.end());
    const bool roundTrip = std::any_of(positions_.begin(), positions_.end(), [&](Vector3 p) {
        return Vector3::Distance(p, positions_.front()) >= CatmullRomSpline::kSamePoint;
    });
    if (leadIn && loop && roundTrip) {
        // The first lap comes in from outside the path and ends back on its first waypoint;
        // the laps after it go round the closed curve.
        points.push_back(positions_.front());
        curveIndex_.push_back(order_.front());
    }
    // Only a loop without a lead-in is closed. With a lead-in L and waypoints A, B, C the loop's
    // first lap is the open curve L, A, B, C, A, with indices -1, 0, 1, 2, 0.
    curve_ = CatmullRomSpline(points, loop && !leadIn);
    leadIn_ = leadIn;
}

void SplinePathMover::Advance(float metres) {
    const std::uint64_t walk = walk_;
    float remaining = metres;
    while (moving_ && walk_ == walk) {
        const float gap = std::fabs(curve_.KnotDistance(nextKnot_) - distance_);
        // A gap equal to the remainder counts as reached, so even 0 metres reaches a knot at gap
        // 0. With 3 metres left and a knot 1 metre ahead, the knot is reached and 2 metres carry
        // over.
        if (gap > remaining) {
            distance_ += static_cast<float>(direction_) * remaining;
            ApplyPose();
            return;
        }
        remaining -= gap;
        if (!ReachKnot(nextKnot_)) {
            return;
        }
    }
}

bool SplinePathMover::ReachKnot(std::size_t knot) {
    distance_ = curve_.KnotDistance(knot);
    ApplyPose();
    const std::uint64_t walk = walk_;
    std::vector<std::size_t> points = curve_.KnotPoints(knot);
    // One knot can hold several points; going back, their events come in the opposite order.
    if (direction_ < 0) {
        std::reverse(points.begin(), points.end());
    }
    for (std::size_t point : points) {
        const int index = curveIndex_[point];
        if (index < 0) {
            continue;  // the lead-in point is no waypoint
        }
        currentWaypoint_ = index;
        WaypointReached.Raise(index);
        // A handler that calls Start leaves moving_ true, so only the changed walk_ shows that
        // this walk is over.
        if (walk_ != walk || !moving_) {
            return false;
        }
    }

    const std::size_t last = curve_.KnotCount() - 1;
    const bool atEnd = direction_ > 0 ? knot == last : knot == 0;
    if (!atEnd) {
        nextKnot_ = direction_ > 0 ? knot + 1 : knot - 1;
        return true;
    }
    // A curve with a single knot ends under every loop type, as there is no next knot to head for.
    if (last == 0 || loopType == LoopType::Once) {
        End();
        return false;
    }
    if (leadIn_) {
        BuildLap(false, {});
        if (curve_.KnotCount() < 2) {
            End();  // a single waypoint: nothing to go round or back along
            return false;
        }
    }
    if (loopType == LoopType::Loop) {
        distance_ = 0.0f;
        // Heading for knot 0 again would find a gap of 0 and raise its event anew.
        nextKnot_ = 1;
        return true;
    }
    // Ping-pong: turn round on the end just reached (after a lead-in, the last knot of
    // the rebuilt curve is the same waypoint).
    const std::size_t turn = direction_ > 0 ? curve_.KnotCount() - 1 : 0;
    // Read again because a rebuilt curve has no lead-in length. With five knots, turning at the
    // far end gives turn 4 and next knot 3.
    distance_ = curve_.KnotDistance(turn);
    direction_ = -direction_;
    nextKnot_ = direction_ > 0 ? turn + 1 : turn - 1;
    return true;
}

void SplinePathMover::End() {
    // The state is settled before the event, so a PathEnded handler can call Start without its new
    // walk being cleared.
    ++walk_;
    moving_ = false;
    paused_ = false;
    PathEnded.Raise();
}

void SplinePathMover::ApplyPose() {
    engine::Transform& transform = GetTransform();
    transform.SetPosition(curve_.PointAt(distance_));
    if (!orientToPath) {
        return;
    }
    Vector3 heading = curve_.DirectionAt(distance_) * static_cast<float>(direction_);
    if (keepUpright) {
        heading.y = 0.0f;
    }
    // A heading this short gives no usable direction, as on a vertical climb with keepUpright, so
    // the last rotation stays.
    if (heading.SquaredLength() > 1e-8f) {
        transform.SetRotation(engine::Quaternion::LookRotation(heading.Normalized()));
    }
}

}  // namespace paths
