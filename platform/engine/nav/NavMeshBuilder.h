#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/NavMeshGeometry.h"
#include "platform/engine/nav/NavMeshSettings.h"

namespace engine {

class Scene;
class SceneBuildContext;

// Builds a navigation mesh in stages, so that a scene's load can spread the work over frames
// and its loading bar rises while the mesh builds:
//
//   gather geometry -> rasterise -> build regions -> build contours -> build polygon mesh
//                   -> build detail mesh -> create the mesh (Detour data)
//
// Each stage returns false when it fails, with one log line saying why; the stages after a
// failure do nothing, and no mesh comes out. Main thread only.
//
// A build whose whole input (settings and gathered triangles) was built before in this
// process is not built again: its stages pass at once and the mesh is made from the earlier
// result (NavMeshBakes), the same mesh the stages would make.
class NavMeshBuilder {
public:
    explicit NavMeshBuilder(NavMeshSettings settings = {}, std::string name = "navigation mesh");
    ~NavMeshBuilder();
    NavMeshBuilder(const NavMeshBuilder&) = delete;
    NavMeshBuilder& operator=(const NavMeshBuilder&) = delete;

    // Stage 1, either way: triangles given by hand (tests, tools), or the scene's static
    // colliders: every enabled, non-trigger Collider whose IsStatic() holds, on an object
    // that would be active once the scene is (a scene still being built counts as active),
    // and not on a character that a NavMeshAgent moves. Triangles with an index out of range
    // or a non-finite corner are dropped with one log line.
    bool SetGeometry(NavMeshGeometry geometry);
    bool GatherGeometry(const Scene& scene);
    bool Rasterise();
    bool BuildRegions();
    bool BuildContours();
    bool BuildPolygonMesh();
    bool BuildDetailMesh();
    // The last stage: the mesh itself, or nullptr after a failure.
    std::shared_ptr<NavMesh> CreateNavMesh();

    bool Failed() const { return failed_; }
    const NavMeshSettings& Settings() const { return settings_; }

    // Every stage at once from hand-made triangles; nullptr (and one log line) on failure.
    static std::shared_ptr<NavMesh> Build(NavMeshGeometry geometry,
                                          const NavMeshSettings& settings = {});
    // Every stage at once from a scene's static colliders.
    static std::shared_ptr<NavMesh> BuildFromScene(const Scene& scene,
                                                   const NavMeshSettings& settings = {});

    // For a scene builder: adds the stages to the scene's load as steps of work (an
    // asynchronous load runs one per frame and reports them as progress; a direct load runs
    // them at once), after everything the builder made so far and before activation. The
    // geometry is gathered when the first step runs, so call this wherever in the builder:
    // colliders made after the call count too. The mesh lands on a root object named
    // "NavMesh" carrying a NavMeshSurface, which hands it to the navigation service when
    // the scene activates.
    static void AddToBuild(SceneBuildContext& build, NavMeshSettings settings = {});

private:
    struct Work;

    // Lays the detail mesh and the polygons' corners on the geometry's own floor.
    void LayOnGeometry(Work& w) const;
    bool Fail(const char* stage, const char* reason);
    bool Ready(int stage) const;
    // Passes `stage` at once when the input was baked before.
    bool SkipBaked(int stage);
    // A mesh of its own from Detour's tile data; the builder is spent.
    std::shared_ptr<NavMesh> MeshOf(const std::vector<unsigned char>& data, Vector3 boundsMin,
                                    Vector3 boundsMax, int polygonCount);

    NavMeshSettings settings_;
    std::string name_;
    std::unique_ptr<Work> work_;
    int stagesDone_ = 0;
    bool failed_ = false;
};

}  // namespace engine
