#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/nav/NavAgentHandle.h"
#include "platform/engine/nav/NavAgentParams.h"
#include "platform/engine/nav/NavAgentState.h"
#include "platform/engine/nav/NavMesh.h"

namespace engine {

// The agents walking one navigation mesh. The crowd owns their positions: it plans their
// paths (a few search steps per update, so a hundred new destinations never stall a frame),
// steers them along, around each other, and keeps them on the mesh. Its slots are reached
// through generational handles; every call with a stale handle (the agent was removed, or
// the handle belongs to another crowd) is refused and changes nothing.
//
// It starts with the mesh settings' initial capacity and grows (doubling) when more agents
// join, or when an agent wider than any before it joins; the agents keep their places,
// destinations and handles.
//
// A busy crowd (the mesh settings' crowdBusyAgents or more) steps at most every
// crowdStepInterval seconds of the time it is given; between steps the positions it reports
// glide from where the step before the last left each agent to where the last one did.
class NavCrowd {
public:
    // `id` tells this crowd's handles from another's; the navigation service never reuses one.
    NavCrowd(std::uint32_t id, std::shared_ptr<NavMesh> mesh);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    std::uint32_t Id() const { return id_; }
    const NavMesh& Mesh() const { return *mesh_; }
    const std::shared_ptr<NavMesh>& SharedMesh() const { return mesh_; }
    int AgentCount() const;
    int Capacity() const;

    // Places a new agent at the mesh point nearest `position` (searched within a box a few
    // radii wide and an agent high). A null handle when no mesh point is that near.
    // `owner` is whatever engine object the agent stands for (null for none).
    NavAgentHandle Add(const NavAgentParams& params, Vector3 position, Handle owner = {});
    bool Remove(NavAgentHandle handle);
    bool IsValid(NavAgentHandle handle) const;

    bool SetParams(NavAgentHandle handle, const NavAgentParams& params);
    // Sends the agent to the mesh point nearest `target` within `searchExtent` (half
    // extents); false when there is none, and the old destination stays.
    bool SetDestination(NavAgentHandle handle, Vector3 target, Vector3 searchExtent);
    bool ResetPath(NavAgentHandle handle);
    // Moves the agent at once to the mesh point nearest `position`, keeping its destination.
    bool Warp(NavAgentHandle handle, Vector3 position);
    bool SetStopped(NavAgentHandle handle, bool stopped);
    bool GetState(NavAgentHandle handle, NavAgentState& state) const;

    // Advances every agent by `deltaTime` seconds (nothing happens for 0).
    void Update(float deltaTime);

    // Every agent, in slot order.
    void ForEachAgent(const std::function<void(NavAgentHandle, Handle owner, Vector3 position,
                                               Vector3 velocity)>& visit) const;

private:
    struct Impl;

    std::uint32_t id_;
    std::shared_ptr<NavMesh> mesh_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
