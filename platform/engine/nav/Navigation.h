#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/nav/NavAgentHandle.h"
#include "platform/engine/nav/NavCrowd.h"
#include "platform/engine/nav/NavMeshHit.h"
#include "platform/engine/nav/NavMeshPath.h"

namespace engine {

class Engine;
class NavMesh;
class NavMeshAgent;
class NavMeshSurface;
class Scene;

// The navigation service: one crowd per loaded scene that carries a navigation mesh (made
// when its NavMeshSurface is enabled, as the scene activates; freed when the scene unloads),
// and the queries over those meshes. Reach it with engine.Service<Navigation>().
//
// Every frame, before the game's updates (so they see where the agents are now), it moves
// the crowds on by the frame's game time (nothing moves while the time scale is 0) and
// writes the agents' positions into their transforms.
//
// An agent joins the crowd of its own scene; one in a scene without a mesh (an object kept
// across loads) joins the active scene's, else the first loaded one's, and waits for a
// mesh when there is none.
class Navigation final : public EngineSystem {
public:
    explicit Navigation(Engine& engine);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // ----- queries over the loaded meshes: the active scene's first, then in load order -----
    // The mesh point nearest `point` within the box of half extents `searchExtent`.
    bool SamplePosition(Vector3 point, Vector3 searchExtent, NavMeshHit& hit) const;
    // The shortest path on the first mesh under `from`; an Invalid path and false if none.
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;

    // ----- crowds -----
    // The crowd of a scene's mesh, nullptr if it has none.
    NavCrowd* CrowdOf(const Scene& scene) const;
    // The crowd a handle belongs to, nullptr once that crowd is gone.
    NavCrowd* CrowdFor(NavAgentHandle handle) const;
    std::size_t CrowdCount() const { return worlds_.size(); }

    // ----- frame hooks -----
    void OnInput() override;
    void OnSceneUnloading(Scene& scene) override;

    // ----- NavMeshSurface side -----
    // False, with one log line, when the scene already has a crowd.
    bool AddSurface(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);

    // ----- NavMeshAgent side -----
    void Join(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);

private:
    struct World {
        Scene* scene;
        Ref<NavMeshSurface> surface;
        std::unique_ptr<NavCrowd> crowd;
    };

    NavCrowd* CrowdForAgent(const NavMeshAgent& agent) const;
    void RemoveWorld(std::size_t index);
    void JoinPending();
    // The worlds in query order: the active scene's first.
    std::vector<const World*> QueryOrder() const;

    Engine& engine_;
    std::vector<World> worlds_;
    std::vector<Ref<NavMeshAgent>> pending_;
    std::uint32_t nextCrowdId_ = 1;
};

}  // namespace engine
