#include "platform/engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "platform/engine/log/Log.h"
#include "platform/engine/nav/DetourMath.h"

namespace engine {
namespace {

// Search nodes of the crowd's own query, used to move a destination along the surface.
constexpr int kQueryNodes = 2048;
// A destination that moves less than this (the chase re-aims every frame) slides the end of
// the current path instead of planning a new one.
constexpr float kSlideTargetDistance = 5.0f;
// The longest frame the crowd integrates in one go; longer ones are cut into pieces, so a
// stall does not throw agents through each other.
constexpr float kMaxStep = 0.1f;
// How near to its interval the time gathered since the last step may fall and still step:
// frames of 1/60 s added up in floats fall short of 1/30 s by a rounding.
constexpr float kStepSlack = 0.01f;

using detourmath::FromDetour;
using detourmath::ToDetour;

bool PlanningPath(const dtCrowdAgent& agent) {
    return agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void Halt(dtCrowdAgent& agent) {
    for (int i = 0; i < 3; ++i) {
        agent.vel[i] = 0.0f;
        agent.nvel[i] = 0.0f;
        agent.dvel[i] = 0.0f;
    }
}

Vector3 PlacementExtent(const NavAgentParams& params) {
    const float across = std::max(1.0f, 2.0f * params.radius);
    return {across, std::max(2.0f, params.height), across};
}

dtCrowdAgentParams ToDetour(const NavAgentParams& p, bool stopped) {
    dtCrowdAgentParams d{};
    d.radius = std::max(0.01f, p.radius);
    d.height = std::max(0.01f, p.height);
    d.maxAcceleration = std::max(0.0f, p.acceleration);
    // A stopped agent keeps its path but may not move along it.
    d.maxSpeed = stopped ? 0.0f : std::max(0.0f, p.speed);
    d.collisionQueryRange = d.radius * 12.0f;
    d.pathOptimizationRange = d.radius * 30.0f;
    d.separationWeight = std::max(0.0f, p.separationWeight);
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (p.separationWeight > 0.0f) {
        d.updateFlags |= DT_CROWD_SEPARATION;
    }
    if (p.avoidance != NavAvoidanceQuality::None) {
        d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        d.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(p.avoidance) - 1);
    }
    d.queryFilterType = 0;
    d.userData = nullptr;
    return d;
}

}  // namespace

struct NavCrowd::Impl {
    struct Slot {
        std::uint32_t generation = 1;
        bool used = false;
        int agent = -1;  // index in the Detour crowd
        Handle owner;
        NavAgentParams params;
        bool stopped = false;
        bool hasDestination = false;
        bool arrived = false;
        bool deferred = false;  // a newer destination waits for the path being planned
        bool partialAtArrival = false;
        Vector3 destination;
        dtPolyRef destinationRef = 0;
        Vector3 from;  // where the agent glides from until the next step
    };

    dtNavMesh* mesh = nullptr;
    dtCrowd* crowd = nullptr;
    dtNavMeshQuery* query = nullptr;
    int capacity = 0;
    float maxRadius = 0.0f;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    int agentCount = 0;
    float busyInterval = 0.0f;  // the step interval of a busy crowd
    int busyAgents = 0;
    float stepInterval = 0.0f;  // the one in use: the busy one, or 0 (every update)
    float sinceStep = 0.0f;     // game time gathered since the last step

    ~Impl() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }

    static void OutOfMemory() {
        Log::Error("Navigation crowd: out of memory");
        std::abort();
    }

    dtCrowd* MakeCrowd(int agents, float radius) const {
        dtCrowd* made = dtAllocCrowd();
        if (made == nullptr || !made->init(agents, radius, mesh)) {
            OutOfMemory();
        }
        // Low, medium, good and high quality avoidance, as NavAvoidanceQuality orders them.
        static constexpr std::array<std::array<unsigned char, 3>, 4> kQualities = {{
            {5, 2, 1},
            {5, 2, 2},
            {7, 2, 3},
            {7, 3, 3},
        }};
        for (std::size_t i = 0; i < kQualities.size(); ++i) {
            dtObstacleAvoidanceParams params = *made->getObstacleAvoidanceParams(0);
            params.velBias = 0.5f;
            params.adaptiveDivs = kQualities[i][0];
            params.adaptiveRings = kQualities[i][1];
            params.adaptiveDepth = kQualities[i][2];
            made->setObstacleAvoidanceParams(static_cast<int>(i), &params);
        }
        return made;
    }

    Slot* Find(NavAgentHandle handle, std::uint32_t crowdId) {
        if (handle.crowd != crowdId || handle.index >= slots.size()) {
            return nullptr;
        }
        Slot& slot = slots[handle.index];
        return slot.used && slot.generation == handle.generation ? &slot : nullptr;
    }

    dtCrowdAgent& Agent(const Slot& slot) { return *crowd->getEditableAgent(slot.agent); }

    // Where an agent is shown now: with a step interval, on its way from where the step
    // before the last left it to where the last step did.
    Vector3 Shown(const Slot& slot, const dtCrowdAgent& agent) const {
        const Vector3 at = FromDetour(agent.npos);
        if (!(stepInterval > 0.0f)) {
            return at;
        }
        return Vector3::Lerp(slot.from, at, std::min(1.0f, sinceStep / stepInterval));
    }

    const dtQueryFilter& Filter() const { return *crowd->getFilter(0); }

    bool Nearest(Vector3 point, Vector3 extent, dtPolyRef& ref, Vector3& nearest) const {
        const auto center = ToDetour(point);
        const auto half = ToDetour(extent);
        std::array<float, 3> found{};
        ref = 0;
        query->findNearestPoly(center.data(), half.data(), &Filter(), &ref, found.data());
        nearest = FromDetour(found.data());
        return ref != 0;
    }

    // Puts a slot's agent into the Detour crowd at `position` (already on the mesh).
    bool Place(Slot& slot, Vector3 position) {
        const auto at = ToDetour(position);
        const dtCrowdAgentParams params = ToDetour(slot.params, slot.stopped);
        slot.agent = crowd->addAgent(at.data(), &params);
        slot.from = position;
        return slot.agent >= 0;
    }

    void RequestDestination(Slot& slot) {
        const auto target = ToDetour(slot.destination);
        crowd->requestMoveTarget(slot.agent, slot.destinationRef, target.data());
        slot.deferred = false;
    }

    // A new Detour crowd of at least `agents` slots and `radius`, with every agent moved over.
    void Rebuild(int agents, float radius) {
        dtCrowd* old = crowd;
        crowd = MakeCrowd(agents, radius);
        capacity = agents;
        maxRadius = radius;
        for (Slot& slot : slots) {
            if (!slot.used) {
                continue;
            }
            const Vector3 position = FromDetour(old->getAgent(slot.agent)->npos);
            const Vector3 from = slot.from;
            if (!Place(slot, position)) {
                OutOfMemory();  // the new crowd is larger than the old one
            }
            slot.from = from;  // still on its way
            if (slot.hasDestination && !slot.arrived) {
                RequestDestination(slot);
            }
        }
        dtFreeCrowd(old);
    }

    // Steering around others samples a few dozen velocities against every agent and wall
    // near it, and is most of what an agent costs; an agent with nobody within its query
    // range has nobody to steer around (the mesh already keeps it off the walls), so it walks
    // its path's own velocity until somebody comes near. Whether anybody is near is what the
    // crowd found in its last update; at the ranges agents look this is a frame's walk from
    // the truth.
    void SampleOnlyAmongOthers() {
        for (const Slot& slot : slots) {
            if (!slot.used || slot.params.avoidance == NavAvoidanceQuality::None) {
                continue;
            }
            dtCrowdAgent& agent = Agent(slot);
            const int others = agent.nneis > 0 ? DT_CROWD_OBSTACLE_AVOIDANCE : 0;
            agent.params.updateFlags = static_cast<unsigned char>(
                (agent.params.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE) | others);
        }
    }

    float Remaining(const Slot& slot, const dtCrowdAgent& agent) const {
        if (!slot.hasDestination || slot.arrived) {
            return 0.0f;
        }
        const Vector3 position = FromDetour(agent.npos);
        if (agent.targetState != DT_CROWDAGENT_TARGET_VALID || agent.ncorners == 0) {
            return Vector3::Distance(position, slot.destination);
        }
        float distance = 0.0f;
        Vector3 from = position;
        for (int i = 0; i < agent.ncorners; ++i) {
            const Vector3 corner = FromDetour(&agent.cornerVerts[i * 3]);
            distance += Vector3::Distance(from, corner);
            from = corner;
        }
        if ((agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END) == 0) {
            distance += Vector3::Distance(from, FromDetour(agent.corridor.getTarget()));
        }
        return distance;
    }
};

NavCrowd::NavCrowd(std::uint32_t id, std::shared_ptr<NavMesh> mesh)
    : id_(id), mesh_(std::move(mesh)), impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.mesh = mesh_->mesh_;
    m.query = dtAllocNavMeshQuery();
    if (m.query == nullptr || dtStatusFailed(m.query->init(m.mesh, kQueryNodes))) {
        Impl::OutOfMemory();
    }
    m.capacity = std::max(1, mesh_->Settings().initialCrowdCapacity);
    m.maxRadius = std::max(1.0f, 2.0f * mesh_->Settings().agentRadius);
    m.crowd = m.MakeCrowd(m.capacity, m.maxRadius);
    m.busyInterval = std::max(0.0f, mesh_->Settings().crowdStepInterval);
    m.busyAgents = std::max(0, mesh_->Settings().crowdBusyAgents);
}

NavCrowd::~NavCrowd() = default;

int NavCrowd::AgentCount() const {
    return impl_->agentCount;
}

int NavCrowd::Capacity() const {
    return impl_->capacity;
}

NavAgentHandle NavCrowd::Add(const NavAgentParams& params, Vector3 position, Handle owner) {
    Impl& m = *impl_;
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (!m.Nearest(position, PlacementExtent(params), ref, onMesh)) {
        return {};
    }
    if (params.radius > m.maxRadius || m.agentCount >= m.capacity) {
        m.Rebuild(m.agentCount >= m.capacity ? m.capacity * 2 : m.capacity,
                  std::max(m.maxRadius, params.radius));
    }
    std::uint32_t index = 0;
    if (!m.freeSlots.empty()) {
        index = m.freeSlots.back();
        m.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m.slots.size());
        m.slots.emplace_back();
    }
    Impl::Slot& slot = m.slots[index];
    slot.used = true;
    slot.owner = owner;
    slot.params = params;
    slot.stopped = false;
    slot.hasDestination = false;
    slot.arrived = false;
    slot.deferred = false;
    if (!m.Place(slot, onMesh)) {
        Impl::OutOfMemory();  // capacity was made above
    }
    ++m.agentCount;
    return {id_, index, slot.generation};
}

bool NavCrowd::Remove(NavAgentHandle handle) {
    Impl& m = *impl_;
    Impl::Slot* slot = m.Find(handle, id_);
    if (slot == nullptr) {
        return false;
    }
    m.crowd->removeAgent(slot->agent);
    slot->used = false;
    slot->agent = -1;
    slot->owner = {};
    // Generation 0 is never handed out, so a wrapped counter skips it.
    if (++slot->generation == 0) {
        slot->generation = 1;
    }
    m.freeSlots.push_back(handle.index);
    --m.agentCount;
    return true;
}

bool NavCrowd::IsValid(NavAgentHandle handle) const {
    return impl_->Find(handle, id_) != nullptr;
}

bool NavCrowd::SetParams(NavAgentHandle handle, const NavAgentParams& params) {
    Impl& m = *impl_;
    Impl::Slot* slot = m.Find(handle, id_);
    if (slot == nullptr) {
        return false;
    }
    slot->params = params;
    if (params.radius > m.maxRadius) {
        m.Rebuild(m.capacity, params.radius);
        return true;
    }
    const dtCrowdAgentParams detour = ToDetour(params, slot->stopped);
    m.crowd->updateAgentParameters(slot->agent, &detour);
    return true;
}

bool NavCrowd::SetDestination(NavAgentHandle handle, Vector3 target, Vector3 searchExtent) {
    Impl& m = *impl_;
    Impl::Slot* slot = m.Find(handle, id_);
    if (slot == nullptr) {
        return false;
    }
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (!m.Nearest(target, searchExtent, ref, onMesh)) {
        return false;
    }
    dtCrowdAgent& agent = m.Agent(*slot);
    const bool walking = slot->hasDestination && !slot->arrived &&
                         agent.targetState == DT_CROWDAGENT_TARGET_VALID && !agent.partial &&
                         agent.corridor.getLastPoly() == slot->destinationRef;
    const float moved = Vector3::Distance(onMesh, slot->destination);
    slot->destination = onMesh;
    slot->destinationRef = ref;
    slot->hasDestination = true;
    slot->arrived = false;

    if (walking && moved <= kSlideTargetDistance) {
        // Slide the end of the path along the ground to the new point; when something is in
        // the way it ends short, and a new plan is made.
        const auto to = ToDetour(onMesh);
        if (agent.corridor.moveTargetPosition(to.data(), m.query, &m.Filter()) &&
            agent.corridor.getLastPoly() == ref &&
            Vector3::Distance(FromDetour(agent.corridor.getTarget()), onMesh) < 0.01f) {
            agent.targetRef = ref;
            dtVcopy(agent.targetPos, to.data());
            return true;
        }
    }
    if (agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
        agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
        // Asking again now would throw the search away and start over; a chase that re-aims
        // every frame would never get a path. The newest point goes once this one is done.
        slot->deferred = true;
        return true;
    }
    m.RequestDestination(*slot);
    return true;
}

bool NavCrowd::ResetPath(NavAgentHandle handle) {
    Impl& m = *impl_;
    Impl::Slot* slot = m.Find(handle, id_);
    if (slot == nullptr) {
        return false;
    }
    slot->hasDestination = false;
    slot->arrived = false;
    slot->deferred = false;
    m.crowd->resetMoveTarget(slot->agent);
    Halt(m.Agent(*slot));
    return true;
}

bool NavCrowd::Warp(NavAgentHandle handle, Vector3 position) {
    Impl& m = *impl_;
    Impl::Slot* slot = m.Find(handle, id_);
    if (slot == nullptr) {
        return false;
    }
    dtPolyRef ref = 0;
    Vector3 onMesh;
    if (!m.Nearest(position, PlacementExtent(slot->params), ref, onMesh)) {
        return false;
    }
    // The crowd has no teleport: the agent leaves and joins again where it is sent.
    m.crowd->removeAgent(slot->agent);
    if (!m.Place(*slot, onMesh)) {
        Impl::OutOfMemory();  // the slot it left is free
    }
    if (slot->hasDestination && !slot->arrived) {
        m.RequestDestination(*slot);
    }
    return true;
}

bool NavCrowd::SetStopped(NavAgentHandle handle, bool stopped) {
    Impl& m = *impl_;
    Impl::Slot* slot = m.Find(handle, id_);
    if (slot == nullptr) {
        return false;
    }
    if (slot->stopped == stopped) {
        return true;
    }
    slot->stopped = stopped;
    const dtCrowdAgentParams detour = ToDetour(slot->params, stopped);
    m.crowd->updateAgentParameters(slot->agent, &detour);
    if (stopped) {
        Halt(m.Agent(*slot));
    }
    return true;
}

bool NavCrowd::GetState(NavAgentHandle handle, NavAgentState& state) const {
    Impl& m = *impl_;
    const Impl::Slot* slot = m.Find(handle, id_);
    if (slot == nullptr) {
        return false;
    }
    const dtCrowdAgent& agent = *m.crowd->getAgent(slot->agent);
    state.position = m.Shown(*slot, agent);
    state.velocity = FromDetour(agent.vel);
    state.destination = slot->hasDestination ? slot->destination : state.position;
    state.hasDestination = slot->hasDestination;
    state.arrived = slot->arrived;
    state.stopped = slot->stopped;
    const bool active = slot->hasDestination && !slot->arrived;
    state.pathPending = active && (slot->deferred || PlanningPath(agent));
    state.failed = active && agent.targetState == DT_CROWDAGENT_TARGET_FAILED;
    if (slot->arrived) {
        state.partial = slot->partialAtArrival;
    } else {
        state.partial = active && agent.targetState == DT_CROWDAGENT_TARGET_VALID &&
                        agent.corridor.getLastPoly() != slot->destinationRef;
    }
    state.remainingDistance = m.Remaining(*slot, agent);
    return true;
}

void NavCrowd::Update(float deltaTime) {
    if (!(deltaTime > 0.0f)) {
        return;
    }
    Impl& m = *impl_;
    m.stepInterval = m.agentCount >= m.busyAgents ? m.busyInterval : 0.0f;
    m.sinceStep += deltaTime;
    if (m.sinceStep < m.stepInterval * (1.0f - kStepSlack)) {
        return;
    }
    float left = m.sinceStep;
    m.sinceStep = 0.0f;
    for (Impl::Slot& slot : m.slots) {
        if (slot.used) {
            slot.from = FromDetour(m.Agent(slot).npos);
        }
    }
    while (left > 0.0f) {
        const float step = std::min(left, kMaxStep);
        left -= step;
        m.SampleOnlyAmongOthers();
        m.crowd->update(step, nullptr);
    }
    for (Impl::Slot& slot : m.slots) {
        if (!slot.used || !slot.hasDestination || slot.arrived) {
            continue;
        }
        dtCrowdAgent& agent = m.Agent(slot);
        if (slot.deferred && !PlanningPath(agent)) {
            m.RequestDestination(slot);
            continue;
        }
        if (slot.stopped || agent.targetState != DT_CROWDAGENT_TARGET_VALID) {
            continue;
        }
        const float arrival = std::max(slot.params.radius, slot.params.stoppingDistance);
        if (m.Remaining(slot, agent) <= arrival) {
            // Halt here: left to brake on its own it would sail past the point.
            slot.arrived = true;
            slot.partialAtArrival = agent.corridor.getLastPoly() != slot.destinationRef;
            m.crowd->resetMoveTarget(slot.agent);
            Halt(agent);
        }
    }
}

void NavCrowd::ForEachAgent(
    const std::function<void(NavAgentHandle, Handle, Vector3, Vector3)>& visit) const {
    const Impl& m = *impl_;
    for (std::uint32_t i = 0; i < m.slots.size(); ++i) {
        const Impl::Slot& slot = m.slots[i];
        if (!slot.used) {
            continue;
        }
        const dtCrowdAgent& agent = *m.crowd->getAgent(slot.agent);
        visit({id_, i, slot.generation}, slot.owner, m.Shown(slot, agent), FromDetour(agent.vel));
    }
}

}  // namespace engine
