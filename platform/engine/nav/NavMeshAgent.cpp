/*
 * Connects a scene object to its slot in a navigation crowd. While handle_ names a live slot,
 * questions and orders go straight to the crowd; otherwise they are answered from, or kept in, the
 * component's own fields until it joins. Enabling joins through the Navigation service, disabling
 * and destroying leave, and an unfinished destination is saved on the way out. ApplyCrowdState is
 * the way back: it turns the crowd's position and velocity into the object's transform.
 */
#include "platform/engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/nav/NavCrowd.h"
#include "platform/engine/nav/Navigation.h"

namespace engine {
namespace {

// Below this speed an agent keeps facing where it faced: turning on the spot to follow a
// creeping velocity looks like twitching.
constexpr float kTurnSpeed = 0.1f;

}  // namespace

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    Join();
}

void NavMeshAgent::OnDisable() {
    Leave();
}

void NavMeshAgent::OnDestroy() {
    Leave();
}

void NavMeshAgent::Join() {
    // Until the first join navigation_ is null, and the other methods then treat the agent as
    // being in no crowd.
    navigation_ = &GetEngine().Service<Navigation>();
    navigation_->Join(*this);
}

void NavMeshAgent::Leave() {
    if (navigation_ == nullptr) {
        return;
    }
    // Leaving keeps the destination, so an agent switched off and on again walks on.
    if (NavCrowd* crowd = navigation_->CrowdFor(handle_)) {
        // The state has to be read before navigation_->Leave gives up the slot. An agent that has
        // arrived has nowhere left to go, so nothing is recorded for it.
        NavAgentState state;
        if (crowd->GetState(handle_, state) && state.hasDestination && !state.arrived) {
            wantsDestination_ = true;
            destination_ = state.destination;
        }
    }
    navigation_->Leave(*this);
}

namespace {

// The agent's crowd and its state, when it is in one.
NavCrowd* CrowdOf(Navigation* navigation, NavAgentHandle handle) {
    // Checks the handle as well as the crowd, so a stale handle counts as being in no crowd.
    // Callers rely on this: with a crowd returned, the handle is valid, and they read GetState
    // without testing its result.
    if (navigation == nullptr || handle.IsNull()) {
        return nullptr;
    }
    NavCrowd* crowd = navigation->CrowdFor(handle);
    return crowd != nullptr && crowd->IsValid(handle) ? crowd : nullptr;
}

}  // namespace

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (NavCrowd* crowd = CrowdOf(navigation_, handle_)) {
        return crowd->SetDestination(handle_, target, kDestinationSearchExtent);
    }
    // Outside a crowd there is no mesh to check the target against, so any point is accepted and
    // true only means it was noted.
    wantsDestination_ = true;
    destination_ = target;
    return true;
}

Vector3 NavMeshAgent::Destination() const {
    if (NavCrowd* crowd = CrowdOf(navigation_, handle_)) {
        NavAgentState state;
        crowd->GetState(handle_, state);
        return state.destination;
    }
    return wantsDestination_ ? destination_ : GetTransform().Position();
}

void NavMeshAgent::ResetPath() {
    // Cleared in both cases, so a destination saved earlier cannot come back at a later join.
    wantsDestination_ = false;
    if (NavCrowd* crowd = CrowdOf(navigation_, handle_)) {
        crowd->ResetPath(handle_);
    }
}

bool NavMeshAgent::HasPath() const {
    if (NavCrowd* crowd = CrowdOf(navigation_, handle_)) {
        NavAgentState state;
        crowd->GetState(handle_, state);
        // A failed plan counts as no path, although the destination is still set.
        return state.hasDestination && !state.arrived && !state.failed;
    }
    return false;
}

bool NavMeshAgent::PathPending() const {
    if (NavCrowd* crowd = CrowdOf(navigation_, handle_)) {
        NavAgentState state;
        crowd->GetState(handle_, state);
        return state.pathPending;
    }
    // A waiting destination counts as pending, while HasPath is false for the same agent until it
    // joins.
    return wantsDestination_;
}

bool NavMeshAgent::IsPathPartial() const {
    if (NavCrowd* crowd = CrowdOf(navigation_, handle_)) {
        NavAgentState state;
        crowd->GetState(handle_, state);
        return state.partial;
    }
    return false;
}

float NavMeshAgent::RemainingDistance() const {
    if (NavCrowd* crowd = CrowdOf(navigation_, handle_)) {
        NavAgentState state;
        crowd->GetState(handle_, state);
        return state.remainingDistance;
    }
    // With no path to measure, the straight line to the waiting target has to do.
    return wantsDestination_ ? Vector3::Distance(GetTransform().Position(), destination_) : 0.0f;
}

bool NavMeshAgent::HasArrived() const {
    if (NavCrowd* crowd = CrowdOf(navigation_, handle_)) {
        NavAgentState state;
        crowd->GetState(handle_, state);
        return state.arrived;
    }
    return false;
}

Vector3 NavMeshAgent::Velocity() const {
    if (NavCrowd* crowd = CrowdOf(navigation_, handle_)) {
        NavAgentState state;
        crowd->GetState(handle_, state);
        return state.velocity;
    }
    return Vector3::Zero();
}

bool NavMeshAgent::IsOnNavMesh() const {
    return CrowdOf(navigation_, handle_) != nullptr;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (NavCrowd* crowd = CrowdOf(navigation_, handle_)) {
        // The crowd works with the feet, the transform sits baseOffset_ above them. With an offset
        // of 1, a warp to height 5 asks the crowd for height 4, and ApplyCrowdState adds the 1
        // back.
        if (!crowd->Warp(handle_, position - Vector3::Up() * baseOffset_)) {
            return false;
        }
        NavAgentState state;
        crowd->GetState(handle_, state);
        // The crowd may have picked a nearby point, so its position is read back and written at
        // once. A time step of 0 moves the transform without turning it.
        ApplyCrowdState(state.position, state.velocity, 0.0f);
        return true;
    }
    // Not in a crowd yet: try to join where it is sent.
    const Vector3 previous = GetTransform().Position();
    // The transform moves before the join is tried and is put back below if the agent still has no
    // valid slot.
    GetTransform().SetPosition(position);
    if (navigation_ != nullptr && IsActiveAndEnabled()) {
        navigation_->Join(*this);
    }
    if (IsOnNavMesh()) {
        return true;
    }
    GetTransform().SetPosition(previous);
    return false;
}

void NavMeshAgent::SetStopped(bool stopped) {
    // Remembered even without a crowd, so IsStopped answers the same either way.
    stopped_ = stopped;
    if (NavCrowd* crowd = CrowdOf(navigation_, handle_)) {
        crowd->SetStopped(handle_, stopped);
    }
}

// Hands the whole parameter set to the crowd after a change; outside a crowd the new values just
// stay in params_.
void NavMeshAgent::PushParams() {
    if (NavCrowd* crowd = CrowdOf(navigation_, handle_)) {
        crowd->SetParams(handle_, params_);
    }
}

void NavMeshAgent::SetSpeed(float metresPerSecond) {
    params_.speed = std::max(0.0f, metresPerSecond);
    PushParams();
}

void NavMeshAgent::SetAcceleration(float metresPerSecondSquared) {
    params_.acceleration = std::max(0.0f, metresPerSecondSquared);
    PushParams();
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    // Not pushed to the crowd: turning happens in ApplyCrowdState, which reads this value
    // directly.
    angularSpeed_ = std::max(0.0f, degreesPerSecond);
}

void NavMeshAgent::SetRadius(float metres) {
    // Kept above zero, so an agent always has some width.
    params_.radius = std::max(0.01f, metres);
    PushParams();
}

void NavMeshAgent::SetHeight(float metres) {
    params_.height = std::max(0.01f, metres);
    PushParams();
}

void NavMeshAgent::SetStoppingDistance(float metres) {
    params_.stoppingDistance = std::max(0.0f, metres);
    PushParams();
}

void NavMeshAgent::SetAvoidance(NavAvoidanceQuality quality) {
    params_.avoidance = quality;
    PushParams();
}

void NavMeshAgent::ApplyCrowdState(Vector3 position, Vector3 velocity, float deltaTime) {
    Transform& transform = GetTransform();
    // Every agent is written back every frame: its parent chain is composed once for the
    // position, its read-back and the turn (setting this object's own values leaves the
    // frame above it as it was).
    const Transform::Frame parent = transform.ParentFrame();
    const Vector3 placed = position + Vector3::Up() * baseOffset_;
    transform.SetLocalPosition(parent.PointToLocal(placed));
    // Read back rather than keep `placed`: under a scaled or rotated parent the stored value
    // can differ by rounding, and that must not read as a teleport next frame.
    lastWrittenPosition_ = parent.PointToWorld(transform.LocalPosition());
    // Height is dropped so that walking up a ramp does not tilt the object. The speed test below
    // also keeps a zero vector away from Normalized.
    const Vector3 heading{velocity.x, 0.0f, velocity.z};
    if (!updateRotation_ || deltaTime <= 0.0f || heading.Length() < kTurnSpeed) {
        return;
    }
    const Quaternion current = parent.RotationToWorld(transform.LocalRotation());
    const Quaternion wanted = Quaternion::LookRotation(heading.Normalized());
    const float angle = Quaternion::Angle(current, wanted);
    // The most it may turn this frame: 120 degrees per second over 0.02 s is 2.4 degrees. Facing
    // 90 degrees away it goes 2.4 / 90 of the way; facing 2 degrees away it snaps to the wanted
    // rotation. The division is reached only when angle exceeds step, so never with an angle of 0.
    const float step = angularSpeed_ * deltaTime;
    transform.SetLocalRotation(parent.RotationToLocal(
        angle <= step ? wanted : Quaternion::Slerp(current, wanted, step / angle)));
}

}  // namespace engine
