/*
 * Owns a Detour mesh and the one search object set up against it, and answers two questions with
 * them: the nearest walkable point, and the corners of a path between two points. Both methods
 * convert engine vectors to Detour's float triples, ask the query with a default filter, and
 * convert the answer back. A path search writes to the query's node pool although the method is
 * const, so calls must not overlap.
 */
#include "platform/engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cstdlib>

#include "platform/engine/log/Log.h"
#include "platform/engine/nav/DetourMath.h"

namespace engine {
namespace {

// Enough search nodes for a path across a whole level.
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolygons = 2048;
constexpr int kMaxCorners = 512;

using detourmath::FromDetour;
using detourmath::ToDetour;

}  // namespace

// Takes ownership of `mesh`, which must already be initialised, since the query is set up against
// it here.
NavMesh::NavMesh(dtNavMesh* mesh, const NavMeshSettings& settings, Vector3 boundsMin,
                 Vector3 boundsMax, int polygonCount)
    : mesh_(mesh),
      query_(dtAllocNavMeshQuery()),
      settings_(settings),
      boundsMin_(boundsMin),
      boundsMax_(boundsMax),
      polygonCount_(polygonCount) {
    if (query_ == nullptr || dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
        // Only an allocation failure gets here; nothing sensible can go on without memory.
        Log::Error("Navigation mesh: out of memory for its query");
        std::abort();
    }
}

NavMesh::~NavMesh() {
    // The query points at the mesh, so it goes first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

bool NavMesh::SamplePosition(Vector3 point, Vector3 searchExtent, NavMeshHit& hit) const {
    const dtQueryFilter filter;
    const auto center = ToDetour(point);
    const auto extent = ToDetour(searchExtent);
    dtPolyRef ref = 0;
    std::array<float, 3> nearest{};
    // Detour reports success with a zero reference when the box is empty, so both are checked;
    // `hit` then stays as the caller had it.
    if (dtStatusFailed(
            query_->findNearestPoly(center.data(), extent.data(), &filter, &ref, nearest.data())) ||
        ref == 0) {
        return false;
    }
    hit.position = FromDetour(nearest.data());
    hit.distance = Vector3::Distance(point, hit.position);
    return true;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    // Reset first, so each early return below leaves an Invalid path without corners, whatever the
    // caller passed in.
    path.status = NavMeshPath::Status::Invalid;
    path.corners.clear();
    const dtQueryFilter filter;
    const auto extent = ToDetour(kPathEndSearchExtent);
    const auto fromPoint = ToDetour(from);
    const auto toPoint = ToDetour(to);
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    std::array<float, 3> start{};
    std::array<float, 3> end{};
    // The references start at 0 and stay 0 when nothing is found, so the one check below stands in
    // for both statuses.
    query_->findNearestPoly(fromPoint.data(), extent.data(), &filter, &startRef, start.data());
    query_->findNearestPoly(toPoint.data(), extent.data(), &filter, &endRef, end.data());
    if (startRef == 0 || endRef == 0) {
        return false;
    }

    std::array<dtPolyRef, kMaxPathPolygons> polygons{};
    int polygonCount = 0;
    const dtStatus status = query_->findPath(startRef, endRef, start.data(), end.data(), &filter,
                                             polygons.data(), &polygonCount, kMaxPathPolygons);
    if (dtStatusFailed(status) || polygonCount == 0) {
        return false;
    }
    // A search that ran out of room or nodes, or ends elsewhere, stops short of the goal.
    const bool reachesGoal = polygons[static_cast<std::size_t>(polygonCount - 1)] == endRef &&
                             !dtStatusDetail(status, DT_PARTIAL_RESULT) &&
                             !dtStatusDetail(status, DT_OUT_OF_NODES);
    if (!reachesGoal) {
        // Aim at the nearest point of the last polygon reached.
        query_->closestPointOnPoly(polygons[static_cast<std::size_t>(polygonCount - 1)], end.data(),
                                   end.data(), nullptr);
    }

    // The polygons are only a corridor; the straight path pulls a line tight through it and yields
    // the turning points. Three floats a corner make 1536 floats for 512 corners.
    std::vector<float> corners(static_cast<std::size_t>(kMaxCorners) * 3);
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(start.data(), end.data(), polygons.data(),
                                                polygonCount, corners.data(), nullptr, nullptr,
                                                &cornerCount, kMaxCorners))) {
        return false;
    }
    for (int i = 0; i < cornerCount; ++i) {
        path.corners.push_back(FromDetour(&corners[static_cast<std::size_t>(i) * 3]));
    }
    // A partial path still returns true, so a caller that must reach the goal has to look at the
    // status.
    path.status = reachesGoal ? NavMeshPath::Status::Complete : NavMeshPath::Status::Partial;
    return true;
}

}  // namespace engine
