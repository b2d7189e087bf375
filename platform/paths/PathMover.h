#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"
#include "platform/paths/LoopType.h"
#include "platform/paths/PathManager.h"

namespace paths {

// What both path movers offer, so a creature stops, pauses or turns onto another path with
// whichever it has: SplinePathMover along a smooth curve, NavMeshPathMover over the navigation
// mesh through an agent. Each keeps its own speed, which means a little different to each.
class PathMover : public engine::Component {
public:
    // The path to follow.
    engine::Ref<PathManager> path;
    LoopType loopType = LoopType::Once;
    // Start walking when the component starts (so when the level's group is switched on).
    bool moveOnStart = true;
    // Make for the path's first waypoint (its last, when reversed) from where the object
    // stands, instead of beginning on it.
    bool moveToPath = false;
    // Start from the path's last waypoint and walk it backwards.
    bool reverse = false;

    // A waypoint was reached, with its index in the path. A walk that begins on the path (no
    // moveToPath) reaches its first waypoint in the walk's first frame.
    engine::Event<int> WaypointReached;
    // The walk arrived at its last waypoint and stopped: loop type Once, or a path of one
    // place, which has nothing to go round or back along.
    engine::Event<> PathEnded;

    // Begins walking the path from its start (its end, when reversed). Without what it needs
    // (a path, waypoints, an agent for the navigation mover) it stays put and logs one line.
    virtual void Start() = 0;
    // Stops where it is; Start begins the path again from its start.
    virtual void Stop() = 0;
    // Holds still until Resume, which goes on from there.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Changes the path; a mover that is walking starts the new path at once.
    virtual void SetPath(engine::Ref<PathManager> newPath) = 0;

    virtual bool IsMoving() const = 0;
    virtual bool IsPaused() const = 0;
    // Index in the path of the waypoint reached last in this walk, -1 before the first.
    virtual int CurrentWaypoint() const = 0;
};

}  // namespace paths
