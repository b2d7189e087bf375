#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/paths/CatmullRomSpline.h"
#include "platform/paths/LoopType.h"
#include "platform/paths/PathManager.h"
#include "platform/paths/PathMover.h"

namespace paths {

// Moves its object along a smooth curve through the waypoints of a path (a centripetal
// Catmull-Rom curve), at an even speed in metres per second of game time: it stands still
// while the time scale is 0. Used for the enemies that do not walk on the navigation mesh
// (flying creatures, set pieces).
//
// The mover reads where the waypoints are when it starts; move a waypoint and Start again
// to follow the new shape.
class SplinePathMover final : public PathMover {
public:
    // Metres per second along the curve; 0 or below stands still.
    float speed = 5.0f;
    // Turn the object to face its direction of travel.
    bool orientToPath = true;
    // While orienting, turn only about the vertical axis, so a creature on a climbing
    // path does not tilt; clear it for a flyer that should pitch with the curve.
    bool keepUpright = true;

    // Begins walking the path from its start (its end, when reversed). Without a path or
    // waypoints the mover stays put and logs one line.
    void Start() override;
    // Stops where it is; Start begins the path again from its start.
    void Stop() override;
    // Holds still where it is until Resume, which goes on from there.
    void Pause() override;
    void Resume() override;
    // Changes the path; a mover that is walking starts the new path at once.
    void SetPath(engine::Ref<PathManager> newPath) override;

    bool IsMoving() const override { return moving_ && !paused_; }
    bool IsPaused() const override { return moving_ && paused_; }
    // Index in the path of the waypoint reached last in this walk, -1 before the first.
    int CurrentWaypoint() const override { return currentWaypoint_; }

    void OnStart() override;
    void OnUpdate() override;

private:
    void BuildLap(bool leadIn, engine::Vector3 leadPoint);
    void Advance(float metres);
    // Stands on the knot, reports its waypoints and decides where to go next. False when
    // the walk ended or a handler changed it.
    bool ReachKnot(std::size_t knot);
    void End();
    void ApplyPose();

    CatmullRomSpline curve_;
    std::vector<engine::Vector3> positions_;  // the waypoints in walking order
    std::vector<int> order_;                  // and their indices in the path
    std::vector<int> curveIndex_;             // path index of each curve point, -1: lead-in
    float distance_ = 0.0f;                   // along curve_
    int direction_ = 1;                       // -1 while a ping-pong walk goes back
    std::size_t nextKnot_ = 0;
    bool leadIn_ = false;
    bool moving_ = false;
    bool paused_ = false;
    bool commanded_ = false;  // told to start, stop or change path before OnStart
    int currentWaypoint_ = -1;
    std::uint64_t walk_ = 0;  // changes whenever a walk begins or stops
};

}  // namespace paths
