#include "platform/engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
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
constexpr long kMaxGridCells = 2048L * 2048L;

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
    explicit BuildContext(std::string_view name) : rcContext(true), name_(name) {
        enableTimer(false);
    }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) {
            Log::Errorf("{}: {}", name_,
                        std::string_view(message, static_cast<std::size_t>(length)));
        }
    }

private:
    std::string_view name_;
};

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

int CellsFor(float area, float cellSize) {
    return static_cast<int>(area / (cellSize * cellSize));
}

}  // namespace

struct NavMeshBuilder::Work {
    explicit Work(std::string_view name) : context(name) {}
    ~Work() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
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
    std::shared_ptr<const NavMeshBakes::Bake> baked;
};

NavMeshBuilder::NavMeshBuilder(NavMeshSettings settings, std::string name)
    : settings_(settings), name_(std::move(name)), work_(std::make_unique<Work>(name_)) {}

NavMeshBuilder::~NavMeshBuilder() = default;

bool NavMeshBuilder::Fail(const char* stage, const char* reason) {
    failed_ = true;
    Log::Errorf("{}: {} failed: {}", name_, stage, reason);
    work_ = std::make_unique<Work>(name_);
    return false;
}

bool NavMeshBuilder::Ready(int stage) const {
    return !failed_ && stagesDone_ == stage;
}

bool NavMeshBuilder::SetGeometry(NavMeshGeometry geometry) {
    if (!Ready(kNone)) {
        return false;
    }
    const NavMeshSettings& s = settings_;
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) ||
        !(s.agentRadius >= 0.0f) || !(s.agentMaxClimb >= 0.0f) || !(s.agentMaxSlope >= 0.0f) ||
        !(s.agentMaxSlope < 90.0f)) {
        return Fail("gathering geometry", "the settings are out of range");
    }
    Work& w = *work_;
    // Only the corners of good triangles go in: a stray non-finite vertex elsewhere in the
    // list would spoil the level's bounds.
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    std::vector<int> remap(geometry.vertices.size(), -1);
    std::size_t dropped = 0;
    w.triangles.reserve(geometry.indices.size());
    for (std::size_t t = 0; t + 2 < geometry.indices.size(); t += 3) {
        bool valid = true;
        for (std::size_t k = 0; k < 3; ++k) {
            const int index = geometry.indices[t + k];
            valid = valid && index >= 0 && index < vertexCount &&
                    IsFinite(geometry.vertices[static_cast<std::size_t>(index)]);
        }
        if (!valid) {
            ++dropped;
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            const auto index = static_cast<std::size_t>(geometry.indices[t + k]);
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
    w.key = NavMeshBakes::KeyOf(settings_, w.vertices, w.triangles);
    w.baked = NavMeshBakes::Find(w.key);
    stagesDone_ = kGeometry;
    return true;
}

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
    if (static_cast<long>(c.width) * static_cast<long>(c.height) > kMaxGridCells) {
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
    stagesDone_ = kRegions;
    return true;
}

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

std::shared_ptr<NavMesh> NavMeshBuilder::CreateNavMesh() {
    if (!Ready(kDetailMesh)) {
        return nullptr;
    }
    Work& w = *work_;
    if (w.baked != nullptr) {
        const std::shared_ptr<const NavMeshBakes::Bake> baked = w.baked;
        return MeshOf(baked->data, baked->boundsMin, baked->boundsMax, baked->polygonCount);
    }
    rcPolyMesh& pm = *w.polygons;
    if (pm.nverts >= 0xffff) {
        Fail("creating the mesh", "too many vertices for one mesh; raise the cell size");
        return nullptr;
    }
    for (int i = 0; i < pm.npolys; ++i) {
        if (pm.areas[i] == RC_WALKABLE_AREA) {
            pm.areas[i] = 0;
            pm.flags[i] = kWalkableFlag;
        }
    }
    dtNavMeshCreateParams params;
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
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.agentMaxClimb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = w.config.cs;
    params.ch = w.config.ch;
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
    dtFree(data);
    std::string key = std::move(w.key);
    std::shared_ptr<NavMesh> mesh =
        MeshOf(bake.data, bake.boundsMin, bake.boundsMax, bake.polygonCount);
    if (mesh != nullptr) {
        NavMeshBakes::Store(std::move(key), std::move(bake));
    }
    return mesh;
}

std::shared_ptr<NavMesh> NavMeshBuilder::MeshOf(const std::vector<unsigned char>& bytes,
                                                Vector3 boundsMin, Vector3 boundsMax,
                                                int polygonCount) {
    // The mesh owns its copy of the data and frees it with its tile.
    const int dataSize = static_cast<int>(bytes.size());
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
    stagesDone_ = kDone;  // the builder is spent
    return std::shared_ptr<NavMesh>(
        new NavMesh(mesh, settings_, boundsMin, boundsMax, polygonCount));
}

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

void NavMeshBuilder::AddToBuild(SceneBuildContext& build, NavMeshSettings settings) {
    Scene& scene = build.GetScene();
    // The steps hold the builder; the scene's surface object is looked up by handle when the
    // mesh is done, so nothing dangles if the load is abandoned half way.
    auto builder = std::make_shared<NavMeshBuilder>(
        settings, "Scene \"" + scene.Name() + "\" navigation mesh");
    Ref<NavMeshSurface> surface = scene.CreateObject("NavMesh").AddComponent<NavMeshSurface>();
    Scene* target = &scene;
    build.AddWork("navigation mesh: gather geometry",
                  [builder, target] { builder->GatherGeometry(*target); });
    build.AddWork("navigation mesh: rasterise", [builder] { builder->Rasterise(); });
    build.AddWork("navigation mesh: regions", [builder] { builder->BuildRegions(); });
    build.AddWork("navigation mesh: contours", [builder] { builder->BuildContours(); });
    build.AddWork("navigation mesh: polygon mesh", [builder] { builder->BuildPolygonMesh(); });
    build.AddWork("navigation mesh: detail mesh", [builder] { builder->BuildDetailMesh(); });
    build.AddWork("navigation mesh: mesh data", [builder, surface] {
        std::shared_ptr<NavMesh> mesh = builder->CreateNavMesh();
        if (NavMeshSurface* s = surface.Get(); s != nullptr && mesh != nullptr) {
            s->SetMesh(std::move(mesh));
        }
    });
}

}  // namespace engine
