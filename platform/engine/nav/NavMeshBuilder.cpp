#include "platform/engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneRegistry.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavMeshBakes.h"
#include "platform/engine/nav/NavMeshSurface.h"
#include "platform/engine/physics/Collider.h"

namespace engine {
namespace {

// Polygons of up to six sides: fewer polygons than triangles, and what the crowd is tuned for.
constexpr int kVerticesPerPolygon = 6;
// Every walkable polygon gets this flag; the default query filter accepts it.
constexpr unsigned short kWalkableFlag = 1;
// Cells of the largest grid we rasterise: 4 million columns (600 m square at the default
// cell size) already take tens of megabytes while the mesh builds, more than a phone spares.
constexpr std::int64_t kMaxGridCells = std::int64_t{2048} * 2048;

// The order is the order of the build. Ready compares for equality and SkipBaked subtracts one, so
// the values must stay consecutive.
enum Stage {
    kNone,
    kGeometry,
    kRasterised,
    kRegions,
    kContours,
    kPolygonMesh,
    kDetailMesh,
    kDone,
};

// Routes Recast's own complaints into our log, so a failed stage says more than "failed".
class BuildContext final : public rcContext {
public:
    // The base constructor switches on logging and timing together; only the logging is wanted.
    explicit BuildContext(std::string_view name) : rcContext(true), name_(name) {
        enableTimer(false);
    }

protected:
    // Errors pass through; Recast's warnings and progress messages are dropped.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) {
            Log::Errorf("{}: {}", name_,
                        std::string_view(message, static_cast<std::size_t>(length)));
        }
    }

private:
    // A view, not a copy: the string it is built from must outlive the context. Here that is the
    // builder's name_.
    std::string_view name_;
};

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Converts square metres to a count of grid cells, rounding down: 2 square metres at a cell size
// of 0.5 are 8 cells, and 0.1 square metres are 0.
int CellsFor(float area, float cellSize) {
    return static_cast<int>(area / (cellSize * cellSize));
}

}  // namespace

// Everything one build holds between stages. Replacing the object is how the builder drops it all
// at once, after a failure or when the mesh is done.
struct NavMeshBuilder::Work {
    explicit Work(std::string_view name) : context(name) {}
    // Recast's free functions accept null, so this works at whatever stage the build ended. A
    // stage that frees something early must also null its pointer, or it would be freed twice
    // here.
    ~Work() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
    // A copy would share the raw pointers and free them a second time.
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;

    BuildContext context;
    rcConfig config{};
    std::vector<float> vertices;
    std::vector<int> triangles;
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polygons = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    // The build's input as NavMeshBakes keys it, and the bake found for it: with one, the
    // stages have nothing to do and the mesh is made from the bake.
    std::string key;
    // Shared ownership keeps the bake alive even if the list drops it before the mesh is made.
    std::shared_ptr<const NavMeshBakes::Bake> baked;
};

// work_ takes a view of name_, so name_ has to be initialised before it.
NavMeshBuilder::NavMeshBuilder(NavMeshSettings settings, std::string name)
    : settings_(settings), name_(std::move(name)), work_(std::make_unique<Work>(name_)) {}

NavMeshBuilder::~NavMeshBuilder() = default;

// Latches the failure and frees the intermediate data. Any reference into the old work_ dangles
// after this call, so callers return at once; the false result lets a stage do that in one
// statement.
bool NavMeshBuilder::Fail(const char* stage, const char* reason) {
    failed_ = true;
    Log::Errorf("{}: {} failed: {}", name_, stage, reason);
    work_ = std::make_unique<Work>(name_);
    return false;
}

// Exact equality means that a stage called twice or out of turn is refused, without marking the
// build as failed.
bool NavMeshBuilder::Ready(int stage) const {
    return !failed_ && stagesDone_ == stage;
}

bool NavMeshBuilder::SetGeometry(NavMeshGeometry geometry) {
    if (!Ready(kNone)) {
        return false;
    }
    const NavMeshSettings& s = settings_;
    // Written as negated comparisons so that a NaN setting fails too: every comparison with NaN is
    // false.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) ||
        !(s.agentRadius >= 0.0f) || !(s.agentMaxClimb >= 0.0f) || !(s.agentMaxSlope >= 0.0f) ||
        !(s.agentMaxSlope < 90.0f)) {
        return Fail("gathering geometry", "the settings are out of range");
    }
    Work& w = *work_;
    // Only the corners of good triangles go in: a stray non-finite vertex elsewhere in the
    // list would spoil the level's bounds.
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    // Maps an old vertex index to its new one; -1 means not copied yet.
    std::vector<int> remap(geometry.vertices.size(), -1);
    std::size_t dropped = 0;
    w.triangles.reserve(geometry.indices.size());
    // One or two leftover indices at the end are ignored: with 7 indices, triangles start at 0 and
    // 3, and 6 + 2 is past the last.
    for (std::size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
        bool valid = true;
        for (std::size_t k = 0; k < 3; ++k) {
            const int index = geometry.indices[t + k];
            // The order of the tests matters: the range is checked before the vertex is read.
            valid = valid && index >= 0 && index < vertexCount &&
                    IsFinite(geometry.vertices[static_cast<std::size_t>(index)]);
        }
        if (!valid) {
            ++dropped;
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            const auto index = static_cast<std::size_t>(geometry.indices[t + k]);
            // A shared corner is copied once, at its first use. Triangles (5, 9, 7) and (7, 9, 2)
            // become (0, 1, 2) and (2, 1, 3), with four vertices stored.
            if (remap[index] < 0) {
                remap[index] = static_cast<int>(w.vertices.size() / 3);
                const Vector3 v = geometry.vertices[index];
                w.vertices.insert(w.vertices.end(), {v.x, v.y, v.z});
            }
            w.triangles.push_back(remap[index]);
        }
    }
    if (dropped > 0) {
        Log::Warningf("{}: dropped {} triangles with a bad index or corner", name_, dropped);
    }
    if (w.triangles.empty()) {
        return Fail("gathering geometry", "no triangles");
    }
    // Taken from the cleaned arrays, so unused vertices and dropped triangles do not affect the
    // key. It has to happen here, as Rasterise empties both arrays.
    w.key = NavMeshBakes::KeyOf(settings_, w.vertices, w.triangles);
    w.baked = NavMeshBakes::Find(w.key);
    stagesDone_ = kGeometry;
    return true;
}

// Passes a stage without work when a bake was found. BuildRegions asks with kRegions (3), which
// needs stagesDone_ at 2 and leaves it at 3. False covers a failed build, a wrong order and no
// bake alike; the caller's own Ready check then tells them apart.
bool NavMeshBuilder::SkipBaked(int stage) {
    if (!Ready(stage - 1) || work_->baked == nullptr) {
        return false;
    }
    stagesDone_ = stage;
    return true;
}

bool NavMeshBuilder::GatherGeometry(const Scene& scene) {
    NavMeshGeometry geometry;
    // Objects switched off in the scene stay out of the mesh, as they are out of the level.
    scene.ForEachObject([&](SceneObject& object) {
        // ActiveSelf speaks for one object only, so the whole parent chain is checked: a child
        // that is on under a parent that is off stays out.
        for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
            if (!o->ActiveSelf()) {
                return;
            }
        }
        // A character's own colliders move with it: without a body they count as static,
        // but baking them in would cut a hole where each one stood when the level loaded.
        if (object.GetComponentInParent<NavMeshAgent>() != nullptr) {
            return;
        }
        for (const Collider* collider : object.GetComponents<Collider>()) {
            // Triggers are volumes the characters walk through, not ground or walls.
            if (collider->Enabled() && collider->IsStatic() && !collider->IsTrigger()) {
                collider->AppendWorldTriangles(geometry.vertices, geometry.indices);
            }
        }
    });
    // Called even when nothing was gathered; SetGeometry turns an empty list into a logged
    // failure.
    return SetGeometry(std::move(geometry));
}

bool NavMeshBuilder::Rasterise() {
    if (SkipBaked(kRasterised)) {
        return true;
    }
    if (!Ready(kGeometry)) {
        return false;
    }
    Work& w = *work_;
    const NavMeshSettings& s = settings_;
    rcConfig& c = w.config;
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    c.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    c.maxSimplificationError = s.maxEdgeError / s.cellSize;
    c.minRegionArea = CellsFor(s.minRegionArea, s.cellSize);
    c.mergeRegionArea = CellsFor(s.mergeRegionArea, s.cellSize);
    c.maxVertsPerPoly = kVerticesPerPolygon;
    c.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0.0f : s.detailSampleDistance;
    c.detailSampleMaxError = s.detailSampleMaxError;

    const int vertexCount = static_cast<int>(w.vertices.size() / 3);
    const int triangleCount = static_cast<int>(w.triangles.size() / 3);
    rcCalcBounds(w.vertices.data(), vertexCount, c.bmin, c.bmax);
    // Headroom above the highest floor, so its agents have their height.
    c.bmax[1] += s.agentHeight;
    const float limitMin[3] = {s.boundsMin.x, s.boundsMin.y, s.boundsMin.z};
    const float limitMax[3] = {s.boundsMax.x, s.boundsMax.y, s.boundsMax.z};
    if (limitMin[0] < limitMax[0] && limitMin[1] < limitMax[1] && limitMin[2] < limitMax[2]) {
        for (int i = 0; i < 3; ++i) {
            c.bmin[i] = std::max(c.bmin[i], limitMin[i]);
            c.bmax[i] = std::min(c.bmax[i], limitMax[i]);
        }
        if (!(c.bmin[0] < c.bmax[0] && c.bmin[1] < c.bmax[1] && c.bmin[2] < c.bmax[2])) {
            return Fail("rasterising", "no geometry inside the build bounds");
        }
    }
    // Geometry with no width (one vertical triangle) still needs a cell to fall in.
    c.bmax[0] = std::max(c.bmax[0], c.bmin[0] + c.cs);
    c.bmax[2] = std::max(c.bmax[2], c.bmin[2] + c.cs);
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
    if (static_cast<std::int64_t>(c.width) * static_cast<std::int64_t>(c.height) > kMaxGridCells) {
        return Fail("rasterising",
                    "the level is too large for the cell size; limit the build bounds");
    }
    w.solid = rcAllocHeightfield();
    if (w.solid == nullptr ||
        !rcCreateHeightfield(&w.context, *w.solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) {
        return Fail("rasterising", "out of memory for the height field");
    }
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&w.context, c.walkableSlopeAngle, w.vertices.data(), vertexCount,
                            w.triangles.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&w.context, w.vertices.data(), vertexCount, w.triangles.data(),
                              areas.data(), triangleCount, *w.solid, c.walkableClimb)) {
        return Fail("rasterising", "the triangles could not be rasterised");
    }
    // Walk over kerbs and low clutter, but not off ledges or under low ceilings.
    rcFilterLowHangingWalkableObstacles(&w.context, c.walkableClimb, *w.solid);
    rcFilterLedgeSpans(&w.context, c.walkableHeight, c.walkableClimb, *w.solid);
    rcFilterWalkableLowHeightSpans(&w.context, c.walkableHeight, *w.solid);
    if (!settings_.detailOnGeometry) {
        w.vertices = {};
        w.triangles = {};
    }
    stagesDone_ = kRasterised;
    return true;
}

namespace {

// Splits every region along the lines of a square grid of `size` metres, so that no polygon
// made of them crosses one. False, with the regions as they were, when the pieces would be
// more than a height field holds.
bool SplitByTiles(rcCompactHeightfield& field, float size) {
    std::vector<unsigned short> pieces(static_cast<std::size_t>(field.spanCount), 0);
    std::unordered_map<std::int64_t, unsigned short> ids;
    int next = 1;
    for (int z = 0; z < field.height; ++z) {
        const std::int64_t row = static_cast<std::int64_t>(
            std::floor((field.bmin[2] + (static_cast<float>(z) + 0.5f) * field.cs) / size));
        for (int x = 0; x < field.width; ++x) {
            const std::int64_t column = static_cast<std::int64_t>(
                std::floor((field.bmin[0] + (static_cast<float>(x) + 0.5f) * field.cs) / size));
            const rcCompactCell& cell = field.cells[x + z * field.width];
            for (unsigned int i = cell.index; i < cell.index + static_cast<unsigned int>(cell.count); ++i) {
                const unsigned short region = field.spans[i].reg;
                if (region == 0 || (region & RC_BORDER_REG) != 0) {
                    pieces[i] = region;
                    continue;
                }
                // Rows and columns stay within a few thousand either way of the origin. The key is 64 bits
                // wide everywhere (a long is 32 in a browser, where the region would be lost).
                const std::int64_t key = (static_cast<std::int64_t>(region) << 32) | ((row & 0xffff) << 16) | (column & 0xffff);
                const auto [at, added] = ids.try_emplace(key, static_cast<unsigned short>(next));
                if (added && ++next >= RC_BORDER_REG) {
                    return false;
                }
                pieces[i] = at->second;
            }
        }
    }
    for (int i = 0; i < field.spanCount; ++i) {
        field.spans[i].reg = pieces[static_cast<std::size_t>(i)];
    }
    field.maxRegions = static_cast<unsigned short>(next);
    return true;
}

}  // namespace

bool NavMeshBuilder::BuildRegions() {
    if (SkipBaked(kRegions)) {
        return true;
    }
    if (!Ready(kRasterised)) {
        return false;
    }
    Work& w = *work_;
    rcConfig& c = w.config;
    w.compact = rcAllocCompactHeightfield();
    if (w.compact == nullptr || !rcBuildCompactHeightfield(&w.context, c.walkableHeight,
                                                           c.walkableClimb, *w.solid, *w.compact)) {
        return Fail("building regions", "out of memory for the compact height field");
    }
    rcFreeHeightField(w.solid);
    w.solid = nullptr;
    // Keep the agents' radius off walls, then split the ground into simple regions.
    if (!rcErodeWalkableArea(&w.context, c.walkableRadius, *w.compact) ||
        !rcBuildDistanceField(&w.context, *w.compact) ||
        !rcBuildRegions(&w.context, *w.compact, 0, c.minRegionArea, c.mergeRegionArea)) {
        return Fail("building regions", "the walkable ground could not be split into regions");
    }
    if (settings_.regionTileSize > 0.0f && !SplitByTiles(*w.compact, settings_.regionTileSize)) {
        return Fail("building regions", "too many regions for the tile size; raise it");
    }
    stagesDone_ = kRegions;
    return true;
}

// Traces each region's outline and simplifies it within the edge error and length from Rasterise.
// The compact field is not freed here, because BuildDetailMesh still samples heights from it.
bool NavMeshBuilder::BuildContours() {
    if (SkipBaked(kContours)) {
        return true;
    }
    if (!Ready(kRegions)) {
        return false;
    }
    Work& w = *work_;
    w.contours = rcAllocContourSet();
    if (w.contours == nullptr ||
        !rcBuildContours(&w.context, *w.compact, w.config.maxSimplificationError,
                         w.config.maxEdgeLen, *w.contours)) {
        return Fail("building contours", "the region outlines could not be traced");
    }
    stagesDone_ = kContours;
    return true;
}

bool NavMeshBuilder::BuildPolygonMesh() {
    if (SkipBaked(kPolygonMesh)) {
        return true;
    }
    if (!Ready(kContours)) {
        return false;
    }
    Work& w = *work_;
    w.polygons = rcAllocPolyMesh();
    if (w.polygons == nullptr ||
        !rcBuildPolyMesh(&w.context, *w.contours, w.config.maxVertsPerPoly, *w.polygons)) {
        return Fail("building the polygon mesh", "the outlines could not be cut into polygons");
    }
    // Recast can succeed with nothing to show, for example when every surface is too steep or
    // erosion removed it all, so an empty result is caught here.
    if (w.polygons->npolys == 0) {
        return Fail("building the polygon mesh", "no walkable ground");
    }
    rcFreeContourSet(w.contours);
    w.contours = nullptr;
    stagesDone_ = kPolygonMesh;
    return true;
}

namespace {

// The walkable triangles of the build's geometry, bucketed by where they lie on the ground,
// to find the floor under a point.
class FloorFinder {
public:
    FloorFinder(const std::vector<float>& vertices, const std::vector<int>& triangles, const float* bmin,
                const float* bmax, float maxSlope)
        : vertices_(vertices), origin_{bmin[0], bmin[2]} {
        columns_ = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / kBucket)));
        rows_ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / kBucket)));
        buckets_.resize(static_cast<std::size_t>(columns_ * rows_));
        const float leastUp = std::cos(maxSlope * kRadiansPerDegree);
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const Vector3 a = At(triangles[t]);
            const Vector3 b = At(triangles[t + 1]);
            const Vector3 c = At(triangles[t + 2]);
            const Vector3 normal = Vector3::Cross(b - a, c - a);
            const float length = normal.Length();
            if (!(length > 0.0f) || std::abs(normal.y) / length < leastUp) {
                continue;
            }
            const int x0 = Column(std::min({a.x, b.x, c.x}));
            const int x1 = Column(std::max({a.x, b.x, c.x}));
            const int z0 = Row(std::min({a.z, b.z, c.z}));
            const int z1 = Row(std::max({a.z, b.z, c.z}));
            for (int z = z0; z <= z1; ++z) {
                for (int x = x0; x <= x1; ++x) {
                    buckets_[static_cast<std::size_t>(z * columns_ + x)].push_back(static_cast<int>(t));
                }
            }
        }
        triangles_ = &triangles;
    }

    // The height of the floor under (x, z) nearest to `y`, within `reach` of it.
    std::optional<float> Under(float x, float y, float z, float reach) const {
        std::optional<float> best;
        for (const int t : buckets_[static_cast<std::size_t>(Row(z) * columns_ + Column(x))]) {
            const Vector3 a = At((*triangles_)[static_cast<std::size_t>(t)]);
            const Vector3 b = At((*triangles_)[static_cast<std::size_t>(t) + 1]);
            const Vector3 c = At((*triangles_)[static_cast<std::size_t>(t) + 2]);
            const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            if (std::abs(d) < 1e-9f) {
                continue;
            }
            const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
            const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
            constexpr float kEdge = -1e-4f;
            if (u < kEdge || v < kEdge || 1.0f - u - v < kEdge) {
                continue;
            }
            const float h = u * a.y + v * b.y + (1.0f - u - v) * c.y;
            if (std::abs(h - y) <= reach && (!best || std::abs(h - y) < std::abs(*best - y))) {
                best = h;
            }
        }
        return best;
    }

    // The walkable triangles that may lie under the box from (x0, z0) to (x1, z1), each once,
    // as offsets into the triangle list.
    void Near(float x0, float z0, float x1, float z1, std::vector<int>& out) const {
        out.clear();
        for (int r = Row(z0); r <= Row(z1); ++r) {
            for (int c = Column(x0); c <= Column(x1); ++c) {
                const auto& bucket = buckets_[static_cast<std::size_t>(r * columns_ + c)];
                out.insert(out.end(), bucket.begin(), bucket.end());
            }
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

    // The corners of the triangle at offset `t` of the triangle list.
    std::array<Vector3, 3> Corners(int t) const {
        const std::size_t i = static_cast<std::size_t>(t);
        return {At((*triangles_)[i]), At((*triangles_)[i + 1]), At((*triangles_)[i + 2])};
    }

private:
    static constexpr float kBucket = 2.0f;
    Vector3 At(int index) const {
        const std::size_t i = static_cast<std::size_t>(index) * 3;
        return {vertices_[i], vertices_[i + 1], vertices_[i + 2]};
    }
    int Column(float x) const {
        return std::clamp(static_cast<int>(std::floor((x - origin_[0]) / kBucket)), 0, columns_ - 1);
    }
    int Row(float z) const {
        return std::clamp(static_cast<int>(std::floor((z - origin_[1]) / kBucket)), 0, rows_ - 1);
    }

    const std::vector<float>& vertices_;
    const std::vector<int>* triangles_ = nullptr;
    float origin_[2];
    int columns_ = 1;
    int rows_ = 1;
    std::vector<std::vector<int>> buckets_;
};

// Twice the signed area of the triangle a, b, c seen from above.
float Cross2(const Vector3& a, const Vector3& b, const Vector3& c) {
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

// Twice the signed area of a polygon seen from above.
float Area2(const std::vector<Vector3>& shape) {
    float sum = 0.0f;
    for (std::size_t i = 0, j = shape.size() - 1; i < shape.size(); j = i++) {
        sum += shape[j].x * shape[i].z - shape[i].x * shape[j].z;
    }
    return sum;
}

// The height at (x, z) of the plane through a triangle.
float PlaneHeight(const std::array<Vector3, 3>& t, float x, float z) {
    const Vector3& a = t[0];
    const Vector3& b = t[1];
    const Vector3& c = t[2];
    const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
    const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
    return u * a.y + v * b.y + (1.0f - u - v) * c.y;
}

// Squared distance from p to the segment a-b, seen from above.
float SegmentDistance2(const Vector3& p, const Vector3& a, const Vector3& b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float length2 = dx * dx + dz * dz;
    float t = length2 > 0.0f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + t * dx - p.x;
    const float ez = a.z + t * dz - p.z;
    return ex * ex + ez * ez;
}

// Keeps the part of a convex shape on the inner side of the line through a and b: where the
// cross product has the sign of `inside`.
void ClipToSide(std::vector<Vector3>& shape, const Vector3& a, const Vector3& b, float inside,
                std::vector<Vector3>& scratch) {
    scratch.clear();
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const Vector3& p = shape[i];
        const Vector3& q = shape[(i + 1) % shape.size()];
        const float dp = inside * Cross2(a, b, p);
        const float dq = inside * Cross2(a, b, q);
        if (dp >= 0.0f) {
            scratch.push_back(p);
        }
        if ((dp > 0.0f && dq < 0.0f) || (dp < 0.0f && dq > 0.0f)) {
            const float t = dp / (dp - dq);
            scratch.push_back({p.x + t * (q.x - p.x), 0.0f, p.z + t * (q.z - p.z)});
        }
    }
    shape.swap(scratch);
}

// One polygon's height detail made of the walkable triangles under it, each cut to the
// polygon: the detail then is the geometry's floor itself, not samples of it, and its heights
// are the geometry's wherever the polygon lies (its corners to within a cell's height).
class FloorDetail {
public:
    // Vertices of a polygon's detail and of its triangles, both counted in bytes.
    static constexpr int kMostVertices = 255;
    static constexpr int kMostTriangles = 255;
    // Pieces smaller than this (square metres) are slivers along a cut: left out.
    static constexpr float kSliver = 1e-5f;
    // Corners this close together (metres, on the ground) are one corner.
    static constexpr float kSame = 1e-4f;

    FloorDetail(const FloorFinder& floor, float reach) : floor_(floor), reach_(reach) {}

    // Builds the detail of the convex polygon `corners` (its own corners come first in
    // `vertices`) when the walkable triangles within reach of its sampled detail `sampled`
    // cover it exactly once; false, and nothing to use, when they do not (stacked floors,
    // ground that is not triangles of the geometry, or more detail than a polygon holds).
    bool Build(const std::vector<Vector3>& corners, const std::vector<Vector3>& sampled,
               const std::vector<std::array<int, 3>>& sampledTriangles) {
        vertices_ = corners;
        triangles_.clear();
        float x0 = corners[0].x, x1 = corners[0].x, z0 = corners[0].z, z1 = corners[0].z;
        for (const Vector3& c : corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            z0 = std::min(z0, c.z);
            z1 = std::max(z1, c.z);
        }
        const float area = Area2(corners);
        if (std::abs(area) < 2.0f * kSliver) {
            return false;
        }
        winding_ = area > 0.0f ? 1.0f : -1.0f;
        const float whole = winding_ * area;
        floor_.Near(x0, z0, x1, z1, near_);
        floors_.clear();
        for (const int t : near_) {
            const std::array<Vector3, 3> tri = floor_.Corners(t);
            // A floor given twice (both faces of it, or two colliders on one mesh) is one floor.
            std::array<Vector3, 3> key = tri;
            std::sort(key.begin(), key.end(), [](const Vector3& a, const Vector3& b) {
                return a.x < b.x || (a.x == b.x && (a.z < b.z || (a.z == b.z && a.y < b.y)));
            });
            if (std::any_of(floors_.begin(), floors_.end(), [&](const Floor& f) { return f.key == key; })) {
                continue;
            }
            piece_ = corners;
            ClipToTriangle(piece_, tri);
            if (piece_.size() < 3 || winding_ * Area2(piece_) < 2.0f * kSliver) {
                continue;
            }
            const Vector3 middle = Middle(piece_);
            const std::optional<float> expected = HeightOn(sampled, sampledTriangles, middle.x, middle.z);
            if (!expected) {
                return false;
            }
            if (std::abs(PlaneHeight(tri, middle.x, middle.z) - *expected) > reach_) {
                continue;  // a floor above or below this one
            }
            floors_.push_back({tri, key, {piece_}});
        }
        if (std::abs(Covered() - whole) > 1e-3f * whole + 4.0f * kSliver) {
            // Floors over floors within a step of each other, where a solid's top and the
            // ground cross: what stands there stands on the higher.
            KeepHighest();
            if (std::abs(Covered() - whole) > 1e-3f * whole + 4.0f * kSliver) {
                return false;
            }
        }
        bool flat = true;
        for (const Floor& f : floors_) {
            flat = flat && SamePlane(floors_.front().tri, f.tri);
            for (const std::vector<Vector3>& part : f.parts) {
                piece_ = part;
                if (!AddPiece(f.tri)) {
                    return false;
                }
            }
        }
        if (flat) {
            // One plane under all of it: the polygon's own corners say it all.
            vertices_.resize(corners.size());
            triangles_.clear();
            for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
                triangles_.push_back({0, static_cast<int>(i), static_cast<int>(i + 1)});
            }
        }
        return true;
    }

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<std::array<int, 3>>& Triangles() const { return triangles_; }

private:
    // A walkable triangle under the polygon and the parts of the polygon it is the floor of.
    struct Floor {
        std::array<Vector3, 3> tri;
        std::array<Vector3, 3> key;
        std::vector<std::vector<Vector3>> parts;
    };

    static Vector3 Middle(const std::vector<Vector3>& shape) {
        Vector3 middle;
        for (const Vector3& p : shape) {
            middle = middle + p;
        }
        return middle * (1.0f / static_cast<float>(shape.size()));
    }

    void ClipToTriangle(std::vector<Vector3>& shape, const std::array<Vector3, 3>& tri) {
        const float side = Cross2(tri[0], tri[1], tri[2]) > 0.0f ? 1.0f : -1.0f;
        for (std::size_t e = 0; e < 3 && shape.size() >= 3; ++e) {
            ClipToSide(shape, tri[e], tri[(e + 1) % 3], side, scratch_);
        }
    }

    float Covered() const {
        float sum = 0.0f;
        for (const Floor& f : floors_) {
            for (const std::vector<Vector3>& part : f.parts) {
                sum += winding_ * Area2(part);
            }
        }
        return sum;
    }

    // Keeps of each floor only the parts where no other floor lies higher (the first of two
    // equal ones).
    void KeepHighest() {
        for (std::size_t i = 0; i < floors_.size(); ++i) {
            for (std::size_t j = 0; j < floors_.size(); ++j) {
                if (i == j) {
                    continue;
                }
                std::vector<std::vector<Vector3>> kept;
                for (const std::vector<Vector3>& part : floors_[i].parts) {
                    Without(part, floors_[j].tri, floors_[i].tri, j < i, kept);
                }
                floors_[i].parts = std::move(kept);
            }
        }
    }

    // Appends to `kept` the pieces of `part` (on floor `own`) that are outside `other` or
    // where `own` is above it (or level with it, unless `otherFirst`).
    void Without(const std::vector<Vector3>& part, const std::array<Vector3, 3>& other,
                 const std::array<Vector3, 3>& own, bool otherFirst, std::vector<std::vector<Vector3>>& kept) {
        const float side = Cross2(other[0], other[1], other[2]) > 0.0f ? 1.0f : -1.0f;
        std::vector<Vector3> inside = part;
        for (std::size_t e = 0; e < 3; ++e) {
            std::vector<Vector3> outside = inside;
            ClipToSide(outside, other[e], other[(e + 1) % 3], -side, scratch_);
            if (outside.size() >= 3 && winding_ * Area2(outside) >= 2.0f * kSliver) {
                kept.push_back(std::move(outside));
            }
            ClipToSide(inside, other[e], other[(e + 1) % 3], side, scratch_);
            if (inside.size() < 3 || winding_ * Area2(inside) < 2.0f * kSliver) {
                return;  // no overlap left
            }
        }
        // Over `other`: own height minus other's is a x + b z + c, kept where it is above 0.
        const Vector3 m = Middle(inside);
        const float c0 = PlaneHeight(own, m.x, m.z) - PlaneHeight(other, m.x, m.z);
        const float a = PlaneHeight(own, m.x + 1.0f, m.z) - PlaneHeight(other, m.x + 1.0f, m.z) - c0;
        const float b = PlaneHeight(own, m.x, m.z + 1.0f) - PlaneHeight(other, m.x, m.z + 1.0f) - c0;
        constexpr float kLevel = 1e-4f;
        if (std::abs(a) < kLevel && std::abs(b) < kLevel && std::abs(c0) < kLevel) {
            if (!otherFirst) {
                kept.push_back(std::move(inside));
            }
            return;
        }
        // The line a (x - m.x) + b (z - m.z) + c0 = 0, as two points, keeping its upper side.
        const float length2 = a * a + b * b;
        if (length2 < 1e-12f) {
            if (c0 > 0.0f) {
                kept.push_back(std::move(inside));
            }
            return;
        }
        const Vector3 foot{m.x - a * c0 / length2, 0.0f, m.z - b * c0 / length2};
        const Vector3 along{foot.x + b, 0.0f, foot.z - a};
        // Cross2(foot, along, p) grows with a x + b z: keep where it is positive.
        ClipToSide(inside, foot, along, 1.0f, scratch_);
        if (inside.size() >= 3 && winding_ * Area2(inside) >= 2.0f * kSliver) {
            kept.push_back(std::move(inside));
        }
    }

    static bool SamePlane(const std::array<Vector3, 3>& a, const std::array<Vector3, 3>& b) {
        for (const Vector3& p : b) {
            if (std::abs(PlaneHeight(a, p.x, p.z) - p.y) > 1e-3f) {
                return false;
            }
        }
        return true;
    }

    // The sampled detail's height at (x, z), or none when (x, z) is off it.
    static std::optional<float> HeightOn(const std::vector<Vector3>& vertices,
                                         const std::vector<std::array<int, 3>>& triangles, float x,
                                         float z) {
        for (const auto& t : triangles) {
            const std::array<Vector3, 3> tri{vertices[static_cast<std::size_t>(t[0])],
                                             vertices[static_cast<std::size_t>(t[1])],
                                             vertices[static_cast<std::size_t>(t[2])]};
            const float d = Cross2(tri[0], tri[1], tri[2]);
            if (std::abs(d) < 1e-9f) {
                continue;
            }
            const Vector3 p{x, 0.0f, z};
            const float u = Cross2(tri[1], tri[2], p) / d;
            const float v = Cross2(tri[2], tri[0], p) / d;
            constexpr float kEdge = -1e-3f;
            if (u >= kEdge && v >= kEdge && 1.0f - u - v >= kEdge) {
                return PlaneHeight(tri, x, z);
            }
        }
        return std::nullopt;
    }

    // The piece in `piece_`, on the floor triangle `tri`, as a fan of detail triangles.
    bool AddPiece(const std::array<Vector3, 3>& tri) {
        indices_.clear();
        for (const Vector3& p : piece_) {
            const int index = Vertex({p.x, PlaneHeight(tri, p.x, p.z), p.z});
            if (index < 0) {
                return false;
            }
            if (indices_.empty() || (indices_.back() != index && indices_.front() != index)) {
                indices_.push_back(index);
            }
        }
        for (std::size_t i = 1; i + 1 < indices_.size(); ++i) {
            const std::array<int, 3> t{indices_[0], indices_[i], indices_[i + 1]};
            if (std::abs(Cross2(vertices_[static_cast<std::size_t>(t[0])], vertices_[static_cast<std::size_t>(t[1])],
                                vertices_[static_cast<std::size_t>(t[2])])) < 2.0f * kSliver) {
                continue;
            }
            if (static_cast<int>(triangles_.size()) >= kMostTriangles) {
                return false;
            }
            triangles_.push_back(t);
        }
        return true;
    }

    // The index of the detail vertex at p, added when new; -1 when the polygon is full.
    int Vertex(const Vector3& p) {
        for (std::size_t i = 0; i < vertices_.size(); ++i) {
            if (std::abs(vertices_[i].x - p.x) < kSame && std::abs(vertices_[i].z - p.z) < kSame) {
                return static_cast<int>(i);
            }
        }
        if (static_cast<int>(vertices_.size()) >= kMostVertices) {
            return -1;
        }
        vertices_.push_back(p);
        return static_cast<int>(vertices_.size()) - 1;
    }

    const FloorFinder& floor_;
    float reach_;
    std::vector<Vector3> vertices_;
    std::vector<std::array<int, 3>> triangles_;
    std::vector<int> near_;
    std::vector<Floor> floors_;
    float winding_ = 1.0f;
    std::vector<Vector3> piece_;
    std::vector<Vector3> scratch_;
    std::vector<int> indices_;
};

// Which edges of a detail triangle lie on its polygon's outline, as Detour reads them (two
// bits an edge, the first for a-b): Detour keeps to those when it looks for the polygon's
// border.
unsigned char OutlineEdges(const Vector3& a, const Vector3& b, const Vector3& c,
                           const std::vector<Vector3>& corners) {
    constexpr float kOnEdge2 = 1e-6f;
    const auto onOutline = [&](const Vector3& p, const Vector3& q) -> unsigned char {
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            if (SegmentDistance2(p, corners[j], corners[i]) < kOnEdge2 &&
                SegmentDistance2(q, corners[j], corners[i]) < kOnEdge2) {
                return 1;
            }
        }
        return 0;
    };
    return static_cast<unsigned char>(onOutline(a, b) | (onOutline(b, c) << 2) | (onOutline(c, a) << 4));
}

}  // namespace

void NavMeshBuilder::LayOnGeometry(Work& w) const {
    rcPolyMesh& pm = *w.polygons;
    rcPolyMeshDetail& detail = *w.detail;
    const FloorFinder floor(w.vertices, w.triangles, pm.bmin, pm.bmax, settings_.agentMaxSlope);
    // A sampled height lies above the floor by at most a cell's slope and the detail's error.
    const float reach = settings_.agentMaxClimb + settings_.detailSampleMaxError + pm.ch;
    for (int i = 0; i < detail.nverts; ++i) {
        float* v = &detail.verts[static_cast<std::size_t>(i) * 3];
        if (const std::optional<float> h = floor.Under(v[0], v[1], v[2], reach)) {
            v[1] = *h;
        }
    }
    for (int i = 0; i < pm.nverts; ++i) {
        unsigned short* v = &pm.verts[static_cast<std::size_t>(i) * 3];
        const float x = pm.bmin[0] + static_cast<float>(v[0]) * pm.cs;
        const float y = pm.bmin[1] + static_cast<float>(v[1]) * pm.ch;
        const float z = pm.bmin[2] + static_cast<float>(v[2]) * pm.cs;
        if (const std::optional<float> h = floor.Under(x, y, z, reach)) {
            v[1] = static_cast<unsigned short>(std::max(0.0f, std::round((*h - pm.bmin[1]) / pm.ch)));
        }
    }
    if (!settings_.detailFromGeometry) {
        return;
    }

    // Where the floor under a polygon is the geometry's walkable triangles, one layer of them,
    // its detail becomes those triangles cut to it; elsewhere the sampled detail stays.
    FloorDetail exact(floor, reach);
    std::vector<float> verts;
    std::vector<unsigned char> tris;
    std::vector<unsigned int> meshes;
    std::vector<Vector3> corners;
    std::vector<Vector3> sampled;
    std::vector<std::array<int, 3>> sampledTriangles;
    for (int p = 0; p < pm.npolys; ++p) {
        const unsigned short* poly = &pm.polys[static_cast<std::size_t>(p * 2 * pm.nvp)];
        corners.clear();
        for (int j = 0; j < pm.nvp && poly[j] != RC_MESH_NULL_IDX; ++j) {
            const unsigned short* v = &pm.verts[static_cast<std::size_t>(poly[j]) * 3];
            corners.push_back({pm.bmin[0] + static_cast<float>(v[0]) * pm.cs,
                               pm.bmin[1] + static_cast<float>(v[1]) * pm.ch,
                               pm.bmin[2] + static_cast<float>(v[2]) * pm.cs});
        }
        const unsigned int* mesh = &detail.meshes[static_cast<std::size_t>(p) * 4];
        sampled.clear();
        for (unsigned int i = 0; i < mesh[1]; ++i) {
            const float* v = &detail.verts[static_cast<std::size_t>(mesh[0] + i) * 3];
            sampled.push_back({v[0], v[1], v[2]});
        }
        // The sampled detail's first vertices are the polygon's corners, now on the floor.
        for (std::size_t i = 0; i < corners.size() && i < sampled.size(); ++i) {
            sampled[i] = corners[i];
        }
        sampledTriangles.clear();
        for (unsigned int i = 0; i < mesh[3]; ++i) {
            const unsigned char* t = &detail.tris[static_cast<std::size_t>(mesh[2] + i) * 4];
            sampledTriangles.push_back({t[0], t[1], t[2]});
        }
        const bool onFloor = corners.size() >= 3 && exact.Build(corners, sampled, sampledTriangles);
        const std::vector<Vector3>& vs = onFloor ? exact.Vertices() : sampled;
        const std::vector<std::array<int, 3>>& ts = onFloor ? exact.Triangles() : sampledTriangles;
        meshes.push_back(static_cast<unsigned int>(verts.size() / 3));
        meshes.push_back(static_cast<unsigned int>(vs.size()));
        meshes.push_back(static_cast<unsigned int>(tris.size() / 4));
        meshes.push_back(static_cast<unsigned int>(ts.size()));
        for (const Vector3& v : vs) {
            verts.insert(verts.end(), {v.x, v.y, v.z});
        }
        for (std::size_t i = 0; i < ts.size(); ++i) {
            const auto& t = ts[i];
            const unsigned char edges =
                onFloor ? OutlineEdges(vs[static_cast<std::size_t>(t[0])], vs[static_cast<std::size_t>(t[1])],
                                       vs[static_cast<std::size_t>(t[2])], corners)
                        : detail.tris[static_cast<std::size_t>(mesh[2] + i) * 4 + 3];
            tris.insert(tris.end(), {static_cast<unsigned char>(t[0]), static_cast<unsigned char>(t[1]),
                                     static_cast<unsigned char>(t[2]), edges});
        }
    }
    rcFree(detail.meshes);
    rcFree(detail.verts);
    rcFree(detail.tris);
    detail.meshes = static_cast<unsigned int*>(rcAlloc(sizeof(unsigned int) * meshes.size(), RC_ALLOC_PERM));
    detail.verts = static_cast<float*>(rcAlloc(sizeof(float) * verts.size(), RC_ALLOC_PERM));
    detail.tris = static_cast<unsigned char*>(rcAlloc(tris.size(), RC_ALLOC_PERM));
    std::copy(meshes.begin(), meshes.end(), detail.meshes);
    std::copy(verts.begin(), verts.end(), detail.verts);
    std::copy(tris.begin(), tris.end(), detail.tris);
    detail.nmeshes = pm.npolys;
    detail.nverts = static_cast<int>(verts.size() / 3);
    detail.ntris = static_cast<int>(tris.size() / 4);
}

bool NavMeshBuilder::BuildDetailMesh() {
    if (SkipBaked(kDetailMesh)) {
        return true;
    }
    if (!Ready(kPolygonMesh)) {
        return false;
    }
    Work& w = *work_;
    w.detail = rcAllocPolyMeshDetail();
    if (w.detail == nullptr ||
        !rcBuildPolyMeshDetail(&w.context, *w.polygons, *w.compact, w.config.detailSampleDist,
                               w.config.detailSampleMaxError, *w.detail)) {
        return Fail("building the detail mesh", "the polygons' heights could not be sampled");
    }
    if (settings_.detailOnGeometry) {
        LayOnGeometry(w);
        w.vertices = {};
        w.triangles = {};
    }
    rcFreeCompactHeightfield(w.compact);
    w.compact = nullptr;
    stagesDone_ = kDetailMesh;
    return true;
}

// The last step: makes the mesh from the bake if there is one, otherwise packs the polygons for
// Detour and keeps the bytes for the next build. Null on any failure. On success the builder is
// used up.
std::shared_ptr<NavMesh> NavMeshBuilder::CreateNavMesh() {
    if (!Ready(kDetailMesh)) {
        return nullptr;
    }
    Work& w = *work_;
    if (w.baked != nullptr) {
        // Its own reference, because MeshOf replaces work_ and w.baked with it, while its `bytes`
        // parameter still refers to this bake.
        const std::shared_ptr<const NavMeshBakes::Bake> baked = w.baked;
        return MeshOf(baked->data, baked->boundsMin, baked->boundsMax, baked->polygonCount);
    }
    rcPolyMesh& pm = *w.polygons;
    // Polygons name their corners with 16-bit indices and 0xffff marks an empty slot, so at most
    // 65534 vertices pass.
    if (pm.nverts >= 0xffff) {
        Fail("creating the mesh", "too many vertices for one mesh; raise the cell size");
        return nullptr;
    }
    for (int i = 0; i < pm.npolys; ++i) {
        // The default filter refuses a polygon with no flags set, so one that is not marked here
        // could never be walked on.
        if (pm.areas[i] == RC_WALKABLE_AREA) {
            pm.areas[i] = 0;
            pm.flags[i] = kWalkableFlag;
        }
    }
    dtNavMeshCreateParams params;
    // Zero also means no off-mesh links, and tile 0, 0 on layer 0, which suits a mesh of a single
    // tile.
    std::memset(&params, 0, sizeof(params));
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = w.detail->meshes;
    params.detailVerts = w.detail->verts;
    params.detailVertsCount = w.detail->nverts;
    params.detailTris = w.detail->tris;
    params.detailTriCount = w.detail->ntris;
    // In world units, straight from the settings; the config holds the same limits as cell counts,
    // which Detour does not expect here.
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.agentMaxClimb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    // The polygon vertices are stored in cells, so Detour needs the cell sizes and the lower bound
    // to place them in the world.
    params.cs = w.config.cs;
    params.ch = w.config.ch;
    // A bounding volume tree lets lookups such as the nearest polygon skip most of the mesh.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Fail("creating the mesh", "Detour refused the polygon data");
        return nullptr;
    }
    // Kept as it came out: making a mesh of it writes links into the data.
    NavMeshBakes::Bake bake{std::vector<unsigned char>(data, data + dataSize),
                            {pm.bmin[0], pm.bmin[1], pm.bmin[2]},
                            {pm.bmax[0], pm.bmax[1], pm.bmax[2]},
                            pm.npolys};
    // Detour allocated this block, so its own free function must release it; the bake already has
    // a copy.
    dtFree(data);
    // Moved out now because MeshOf replaces work_; after that call `w` and `pm` no longer refer to
    // anything.
    std::string key = std::move(w.key);
    std::shared_ptr<NavMesh> mesh =
        MeshOf(bake.data, bake.boundsMin, bake.boundsMax, bake.polygonCount);
    // Only data that really made a mesh is kept. The mesh works on its own copy, so the bake can
    // be moved away.
    if (mesh != nullptr) {
        NavMeshBakes::Store(std::move(key), std::move(bake));
    }
    return mesh;
}

// Makes a single-tile mesh from a copy of `bytes`, for fresh and kept data alike. Success and
// failure both replace work_, so callers must not touch their references into it afterwards.
std::shared_ptr<NavMesh> NavMeshBuilder::MeshOf(const std::vector<unsigned char>& bytes,
                                                Vector3 boundsMin, Vector3 boundsMax,
                                                int polygonCount) {
    // The mesh owns its copy of the data and frees it with its tile.
    const int dataSize = static_cast<int>(bytes.size());
    // Taken from Detour's allocator because DT_TILE_FREE_DATA makes the mesh release it with
    // dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(bytes.size(), DT_ALLOC_PERM));
    dtNavMesh* mesh = data != nullptr ? dtAllocNavMesh() : nullptr;
    if (data != nullptr) {
        std::memcpy(data, bytes.data(), bytes.size());
    }
    if (mesh == nullptr || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        Fail("creating the mesh", "out of memory for the mesh");
        return nullptr;
    }
    work_ = std::make_unique<Work>(name_);
    // No stage waits for kDone, so any further call on this builder is refused.
    stagesDone_ = kDone;  // the builder is spent
    // NavMesh's constructor is private and open to this class as a friend, which std::make_shared
    // could not use.
    return std::shared_ptr<NavMesh>(
        new NavMesh(mesh, settings_, boundsMin, boundsMax, polygonCount));
}

// Runs the whole chain at once. The results in between can be ignored: after a failure each later
// stage returns false, and CreateNavMesh then returns null.
std::shared_ptr<NavMesh> NavMeshBuilder::Build(NavMeshGeometry geometry,
                                               const NavMeshSettings& settings) {
    NavMeshBuilder builder(settings);
    builder.SetGeometry(std::move(geometry));
    builder.Rasterise();
    builder.BuildRegions();
    builder.BuildContours();
    builder.BuildPolygonMesh();
    builder.BuildDetailMesh();
    return builder.CreateNavMesh();
}

std::shared_ptr<NavMesh> NavMeshBuilder::BuildFromScene(const Scene& scene,
                                                        const NavMeshSettings& settings) {
    NavMeshBuilder builder(settings, "Scene \"" + scene.Name() + "\" navigation mesh");
    builder.GatherGeometry(scene);
    builder.Rasterise();
    builder.BuildRegions();
    builder.BuildContours();
    builder.BuildPolygonMesh();
    builder.BuildDetailMesh();
    return builder.CreateNavMesh();
}

// Queues the same chain as separate load steps instead of running it here. The scene is read when
// the first step runs, not now, so objects added before then are included.
void NavMeshBuilder::AddToBuild(SceneBuildContext& build, NavMeshSettings settings) {
    Scene& scene = build.GetScene();
    // The steps hold the builder; the scene's surface object is looked up by handle when the
    // mesh is done, so nothing dangles if the load is abandoned half way.
    auto builder = std::make_shared<NavMeshBuilder>(
        settings, "Scene \"" + scene.Name() + "\" navigation mesh");
    // The surface exists from the start but has no mesh until the last step sets one.
    Ref<NavMeshSurface> surface = scene.CreateObject("NavMesh").AddComponent<NavMeshSurface>();
    // A plain pointer, so the scene must still exist when the gathering step runs.
    Scene* target = &scene;
    build.AddWork("navigation mesh: gather geometry",
                  [builder, target] { builder->GatherGeometry(*target); });
    // With a bake found, this step and the four after it only advance the counter. Gathering still
    // does its full work, since the key is made from the geometry.
    build.AddWork("navigation mesh: rasterise", [builder] { builder->Rasterise(); });
    build.AddWork("navigation mesh: regions", [builder] { builder->BuildRegions(); });
    build.AddWork("navigation mesh: contours", [builder] { builder->BuildContours(); });
    build.AddWork("navigation mesh: polygon mesh", [builder] { builder->BuildPolygonMesh(); });
    build.AddWork("navigation mesh: detail mesh", [builder] { builder->BuildDetailMesh(); });
    build.AddWork("navigation mesh: mesh data", [builder, surface] {
        std::shared_ptr<NavMesh> mesh = builder->CreateNavMesh();
        // After a failed build the surface stays without a mesh, and the load itself goes on.
        if (NavMeshSurface* s = surface.Get(); s != nullptr && mesh != nullptr) {
            s->SetMesh(std::move(mesh));
        }
    });
}

}  // namespace engine
