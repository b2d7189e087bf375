/*
 * Keeps one crowd for each scene with a registered surface, and moves agents between those crowds
 * and a waiting list. Adding a surface creates its crowd and lets waiting agents join; removing it
 * puts its agents back on the list with their unfinished destinations. OnInput then drives the
 * frame: it retries the waiting agents, takes over transforms moved by other code, steps each
 * crowd and writes the results back to the agents. Point and path queries go to the meshes of
 * these same crowds.
 */
#include "platform/engine/nav/Navigation.h"

#include <algorithm>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavMeshSurface.h"

namespace engine {

Navigation::Navigation(Engine& engine) : engine_(engine) {}

Navigation::~Navigation() = default;

// Puts the active scene's world first and leaves the rest in the order they were added: A, B, C
// with B active gives B, A, C. The pointers lead into worlds_, so they hold only until a world is
// added or removed.
std::vector<const Navigation::World*> Navigation::QueryOrder() const {
    std::vector<const World*> order;
    const Scene* active = &engine_.Scenes().ActiveScene();
    for (const World& world : worlds_) {
        if (world.scene == active) {
            order.insert(order.begin(), &world);
        } else {
            order.push_back(&world);
        }
    }
    return order;
}

bool Navigation::SamplePosition(Vector3 point, Vector3 searchExtent, NavMeshHit& hit) const {
    for (const World* world : QueryOrder()) {
        // The first mesh with a hit wins, even if a later one has a nearer point.
        if (world->crowd->Mesh().SamplePosition(point, searchExtent, hit)) {
            return true;
        }
    }
    return false;
}

bool Navigation::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    path = {};
    for (const World* world : QueryOrder()) {
        NavMeshHit start;
        // The start alone chooses the mesh, and that mesh's answer is final, even when another one
        // would reach the end point. If no mesh is near the start, the caller gets the freshly
        // reset path: Invalid, without corners.
        if (world->crowd->Mesh().SamplePosition(from, NavMesh::kPathEndSearchExtent, start)) {
            return world->crowd->Mesh().CalculatePath(from, to, path);
        }
    }
    return false;
}

NavCrowd* Navigation::CrowdOf(const Scene& scene) const {
    for (const World& world : worlds_) {
        if (world.scene == &scene) {
            return world.crowd.get();
        }
    }
    return nullptr;
}

// Handles name their crowd by id, not by pointer. Ids count up with each new crowd, so a handle
// left from a removed crowd finds nothing here instead of reaching freed memory.
NavCrowd* Navigation::CrowdFor(NavAgentHandle handle) const {
    for (const World& world : worlds_) {
        if (world.crowd->Id() == handle.crowd) {
            return world.crowd.get();
        }
    }
    return nullptr;
}

bool Navigation::AddSurface(NavMeshSurface& surface) {
    Scene& scene = surface.GetSceneObject().GetScene();
    if (surface.Mesh() == nullptr) {
        return false;
    }
    if (CrowdOf(scene) != nullptr) {
        Log::Errorf("Scene \"{}\" already has a navigation mesh; the one on \"{}\" is not used",
                    scene.Name(), surface.Name());
        return false;
    }
    worlds_.push_back({&scene, Ref<NavMeshSurface>(surface),
                       std::make_unique<NavCrowd>(nextCrowdId_++, surface.Mesh())});
    // Agents that were waiting for a mesh get their chance now rather than at the next OnInput.
    JoinPending();
    return true;
}

void Navigation::RemoveSurface(NavMeshSurface& surface) {
    for (std::size_t i = 0; i < worlds_.size(); ++i) {
        if (worlds_[i].surface == &surface) {
            RemoveWorld(i);
            return;
        }
    }
}

// Unloading a scene and disabling its surface can both ask for the same removal; whichever comes
// second finds no match and does nothing.
void Navigation::OnSceneUnloading(Scene& scene) {
    for (std::size_t i = 0; i < worlds_.size(); ++i) {
        if (worlds_[i].scene == &scene) {
            RemoveWorld(i);
            return;
        }
    }
}

void Navigation::RemoveWorld(std::size_t index) {
    // The agents keep where they were going and wait for a mesh; they look for one from the
    // next frame on, as their own scene may be on its way out.
    std::unique_ptr<NavCrowd> crowd = std::move(worlds_[index].crowd);
    // The crowd was moved out first, so it outlives its entry and can still be asked for each
    // agent's state below.
    worlds_.erase(worlds_.begin() + static_cast<long>(index));
    crowd->ForEachAgent([&](NavAgentHandle handle, Handle owner, Vector3, Vector3) {
        auto* agent = dynamic_cast<NavMeshAgent*>(ObjectRegistry::Resolve(owner));
        if (agent == nullptr) {
            return;
        }
        NavAgentState state;
        // Only a journey still under way is saved. An agent that has arrived gets no destination
        // from here, so it won't set off again on joining another crowd.
        if (crowd->GetState(handle, state) && state.hasDestination && !state.arrived) {
            agent->wantsDestination_ = true;
            agent->destination_ = state.destination;
        }
        agent->handle_ = {};
        pending_.emplace_back(agent);
    });
}

// Prefers the mesh of the agent's own scene, then the active scene's, then the earliest one still
// registered, so an agent whose scene has no mesh can still walk on another's. Null only when
// there are no worlds.
NavCrowd* Navigation::CrowdForAgent(const NavMeshAgent& agent) const {
    if (NavCrowd* own = CrowdOf(agent.GetSceneObject().GetScene())) {
        return own;
    }
    if (NavCrowd* active = CrowdOf(engine_.Scenes().ActiveScene())) {
        return active;
    }
    return worlds_.empty() ? nullptr : worlds_.front().crowd.get();
}

void Navigation::Join(NavMeshAgent& agent) {
    if (NavCrowd* joined = CrowdFor(agent.handle_); joined != nullptr) {
        // An agent already in a crowd stays as it is, which makes repeated calls harmless; a stale
        // handle falls through and is replaced.
        if (joined->IsValid(agent.handle_)) {
            return;
        }
    }
    agent.handle_ = {};
    NavCrowd* crowd = CrowdForAgent(agent);
    if (crowd != nullptr) {
        // The crowd works with the feet, the transform sits the base offset above them: a position
        // at y = 1.5 with an offset of 1 puts the feet at 0.5.
        const Vector3 feet = agent.GetTransform().Position() - Vector3::Up() * agent.BaseOffset();
        agent.handle_ = crowd->Add(agent.Params(), feet, agent.GetHandle());
        if (agent.handle_.IsNull()) {
            Log::Warningf("NavMeshAgent on \"{}\" is too far from the navigation mesh to join it",
                          agent.Name());
        }
    }
    if (agent.handle_.IsNull()) {
        // With no crowd, or no place found on the mesh, the agent waits for the next try, listed
        // once however often it fails.
        if (std::find(pending_.begin(), pending_.end(), &agent) == pending_.end()) {
            pending_.emplace_back(agent);
        }
        return;
    }
    std::erase(pending_, Ref<NavMeshAgent>(agent));
    // The crowd's entry is new, so a stop or destination held on the agent has to be passed on.
    // The destination request is used up by this.
    if (agent.stopped_) {
        crowd->SetStopped(agent.handle_, true);
    }
    if (agent.wantsDestination_) {
        agent.wantsDestination_ = false;
        crowd->SetDestination(agent.handle_, agent.destination_,
                              NavMeshAgent::kDestinationSearchExtent);
    }
    NavAgentState state;
    crowd->GetState(agent.handle_, state);
    agent.ApplyCrowdState(state.position, state.velocity, 0.0f);
}

// Clears both places an agent can be, a crowd or the waiting list, so it works in either state.
void Navigation::Leave(NavMeshAgent& agent) {
    if (NavCrowd* crowd = CrowdFor(agent.handle_)) {
        crowd->Remove(agent.handle_);
    }
    agent.handle_ = {};
    std::erase(pending_, Ref<NavMeshAgent>(agent));
}

void Navigation::JoinPending() {
    if (pending_.empty() || worlds_.empty()) {
        return;
    }
    std::vector<Ref<NavMeshAgent>> waiting;
    // Join can put an agent back on pending_, which would break a loop running over that same
    // list. Looping over the swapped-out copy also means each agent is tried once per call.
    waiting.swap(pending_);
    for (const Ref<NavMeshAgent>& ref : waiting) {
        NavMeshAgent* agent = ref.Get();
        // An agent that went meanwhile, or an object on its way out, stays out.
        if (agent != nullptr && agent->IsActiveAndEnabled() && agent->TakesPart()) {
            Join(*agent);
        }
    }
}

void Navigation::OnInput() {
    JoinPending();
    const float deltaTime = engine_.GetTime().DeltaTime();
    for (World& world : worlds_) {
        NavCrowd& crowd = *world.crowd;
        // Code that moved an agent's transform since the last frame sent it there.
        crowd.ForEachAgent([&](NavAgentHandle handle, Handle owner, Vector3, Vector3) {
            auto* agent = static_cast<NavMeshAgent*>(ObjectRegistry::Resolve(owner));
            if (agent == nullptr) {
                return;
            }
            const Vector3 placed = agent->GetTransform().Position();
            // The limit is on the squared distance, so it stands for 0.0001: a shift of 0.001
            // gives 1e-6 and warps the agent, while one of 0.00005 gives 2.5e-9 and is ignored.
            if ((placed - agent->lastWrittenPosition_).SquaredLength() > 1e-8f) {
                crowd.Warp(handle, placed - Vector3::Up() * agent->BaseOffset());
            }
        });
        // Without elapsed time the crowd isn't stepped, but the warps above have been made.
        // Continuing, not returning, lets the remaining worlds have theirs too.
        if (!(deltaTime > 0.0f)) {
            continue;
        }
        crowd.Update(deltaTime);
        crowd.ForEachAgent([&](NavAgentHandle, Handle owner, Vector3 position, Vector3 velocity) {
            if (auto* agent = static_cast<NavMeshAgent*>(ObjectRegistry::Resolve(owner))) {
                agent->ApplyCrowdState(position, velocity, deltaTime);
            }
        });
    }
}

}  // namespace engine
