#pragma once

#include <memory>

#include "platform/engine/core/Math.h"
#include "platform/engine/nav/NavMeshHit.h"
#include "platform/engine/nav/NavMeshPath.h"
#include "platform/engine/nav/NavMeshSettings.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// A built navigation mesh: the walkable ground of a level as polygons, with the queries the
// game asks of it. Made by NavMeshBuilder; shared by the scene that carries it and the
// crowd that walks it. Main thread only (its queries reuse one search buffer).
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshSettings& Settings() const { return settings_; }
    int PolygonCount() const { return polygonCount_; }
    Vector3 BoundsMin() const { return boundsMin_; }
    Vector3 BoundsMax() const { return boundsMax_; }

    // The mesh point nearest `point` within the box of half extents `searchExtent` around
    // it; false when the box holds no walkable ground.
    bool SamplePosition(Vector3 point, Vector3 searchExtent, NavMeshHit& hit) const;
    // The shortest path from `from` to `to` (each first moved to the nearest mesh point
    // within kPathEndSearchExtent). False, with an Invalid path, when an end is off the mesh.
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;

    static constexpr Vector3 kPathEndSearchExtent{2.0f, 4.0f, 2.0f};

private:
    friend class NavMeshBuilder;
    friend class NavCrowd;

    NavMesh(dtNavMesh* mesh, const NavMeshSettings& settings, Vector3 boundsMin, Vector3 boundsMax,
            int polygonCount);

    dtNavMesh* mesh_;
    dtNavMeshQuery* query_;
    NavMeshSettings settings_;
    Vector3 boundsMin_;
    Vector3 boundsMax_;
    int polygonCount_;
};

}  // namespace engine
