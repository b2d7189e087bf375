#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/nav/NavAgentHandle.h"
#include "platform/engine/nav/NavAgentParams.h"

namespace engine {

class Navigation;

// A character that walks the navigation mesh: enemies on their paths and in the chase, the
// framework's bots on patrol. It joins the crowd of its scene's mesh when enabled and leaves
// it when disabled or destroyed. The crowd owns its position: every frame (in game time, so
// nothing moves while the time scale is 0) the crowd steers it along its path, around walls
// and other agents, and the engine writes the result into the object's transform. Moving
// the transform from code teleports the agent there, as Warp does.
//
// An agent enabled where no mesh is loaded yet keeps its settings and destination and joins
// as soon as one is; until then it stands where it is and IsOnNavMesh() is false.
//
// Units: metres, seconds, degrees.
class NavMeshAgent final : public Component {
public:
    NavMeshAgent() = default;
    ~NavMeshAgent() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ----- where to go -----
    // Walk to `target`. A point off the mesh is moved to the nearest point on it (searched up
    // to kDestinationSearchExtent away); false when there is none, and the old path stays.
    // Before the agent is on a mesh the target is kept and used when it joins.
    // The path is planned over the next frames (PathPending), then walked.
    bool SetDestination(Vector3 target);
    // Where the agent is going, on the mesh; its own position when it has no destination.
    Vector3 Destination() const;
    // Forgets the destination: the agent stops where it is.
    void ResetPath();
    // A destination is set and its path is being planned or walked (arrival clears it).
    bool HasPath() const;
    // The path to the destination is still being planned.
    bool PathPending() const;
    // The destination cannot be reached; the agent walks to the nearest point it can reach.
    bool IsPathPartial() const;
    // Distance left along the path's next corners, then straight on to the destination;
    // 0 without a destination.
    float RemainingDistance() const;
    // The last destination was reached: the agent came within its arrival distance
    // (the larger of its radius and its stopping distance) of the end of its path and halted
    // there. With a partial path that end is the reachable point nearest the destination.
    bool HasArrived() const;

    // ----- state -----
    Vector3 Velocity() const;
    // In a crowd, standing on the mesh.
    bool IsOnNavMesh() const;
    // Moves the agent to the mesh point nearest `position` at once, keeping its destination.
    // False when no mesh point is near enough; the agent then stays where it was.
    bool Warp(Vector3 position);
    // A stopped agent halts at once and stays put (it keeps its destination and path; only
    // another agent walking into it can nudge it); clearing the flag lets it walk on.
    bool IsStopped() const { return stopped_; }
    void SetStopped(bool stopped);

    // ----- settings (the scene builder sets them before OnWake; changes apply at once) -----
    float Speed() const { return params_.speed; }
    void SetSpeed(float metresPerSecond);
    float Acceleration() const { return params_.acceleration; }
    void SetAcceleration(float metresPerSecondSquared);
    // How fast the transform turns to face the direction of travel, in degrees per second.
    float AngularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond);
    float Radius() const { return params_.radius; }
    void SetRadius(float metres);
    float Height() const { return params_.height; }
    void SetHeight(float metres);
    // Arrival counts this far from the destination (never closer than the radius).
    float StoppingDistance() const { return params_.stoppingDistance; }
    void SetStoppingDistance(float metres);
    // The transform sits this far above the agent's feet on the mesh.
    float BaseOffset() const { return baseOffset_; }
    void SetBaseOffset(float metres) { baseOffset_ = metres; }
    // Whether the agent turns its transform towards where it walks.
    bool UpdateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool update) { updateRotation_ = update; }
    NavAvoidanceQuality Avoidance() const { return params_.avoidance; }
    void SetAvoidance(NavAvoidanceQuality quality);
    const NavAgentParams& Params() const { return params_; }

    // Its crowd slot (null while not in a crowd), for tools and tests.
    NavAgentHandle CrowdHandle() const { return handle_; }

    // Half extents of the box searched around a destination for the nearest mesh point.
    static constexpr Vector3 kDestinationSearchExtent{10.0f, 10.0f, 10.0f};

private:
    friend class Navigation;

    void Join();
    void Leave();
    void PushParams();
    // Navigation side: the crowd's new position and velocity for this frame.
    void ApplyCrowdState(Vector3 position, Vector3 velocity, float deltaTime);

    NavAgentParams params_;
    float angularSpeed_ = 120.0f;
    float baseOffset_ = 0.0f;
    bool updateRotation_ = true;
    bool stopped_ = false;

    NavAgentHandle handle_;
    Navigation* navigation_ = nullptr;  // the engine's service, alive as long as the engine
    bool wantsDestination_ = false;     // a destination waiting for the agent to join a crowd
    Vector3 destination_;
    Vector3 lastWrittenPosition_;  // where the engine last put the transform
};

}  // namespace engine
