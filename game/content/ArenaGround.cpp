#include "game/content/ArenaGround.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kTurn = 6.28318531f;
constexpr float kWallsAt = ArenaGround::kArenaHalf;

float Smooth(float from, float to, float v) {
    const float t = engine::Clamp01((v - from) / (to - from));
    return t * t * (3.0f - 2.0f * t);
}

// Rises and hollows of about +-1 at most, long enough that no slope is steep.
float Rolling(float x, float z) {
    return 0.55f * std::sin(x * kTurn / 37.0f + 0.7f) * std::cos(z * kTurn / 31.0f - 0.4f) +
           0.3f * std::sin((x + z) * kTurn / 23.0f);
}

// The river's middle line, winding across the near half between the start and the cover.
float RiverZ(float x) {
    return -22.0f + 3.0f * std::sin(x / 9.0f);
}

float Shaped(const GroundShape& shape, float x, float z) {
    const float h = shape.height;
    switch (shape.kind) {
        case GroundKind::Hills:
            return h * Rolling(x, z);
        case GroundKind::Riverbed: {
            // A level bed 5 m wide, banks 4 m wide, the ground either side a little rolling.
            const float fromMiddle = std::abs(z - RiverZ(x));
            return 0.3f * h * Rolling(x, z) - h * (1.0f - Smooth(2.5f, 6.5f, fromMiddle));
        }
        case GroundKind::Canyon:
            // The middle corridor between the two cliffs sinks beyond the gate.
            return -h * (1.0f - Smooth(9.5f, 14.0f, std::abs(x))) * Smooth(-18.0f, -10.0f, z);
        case GroundKind::Terraces:
            // The start's level, the fight's level across the middle, the loops' level.
            return h * (0.5f * Smooth(-26.0f, -20.0f, z) + 0.5f * Smooth(-1.0f, 5.0f, z));
        case GroundKind::Mounds:
        {
            // Humps whose feet run smoothly into the level ground between them.
            const float hump = std::sin(x * kTurn / 38.0f + 1.1f) * std::sin(z * kTurn / 34.0f + 0.3f);
            return h * hump * hump;
        }
    }
    return 0.0f;
}

}  // namespace

float ArenaGround::RiverMiddle(float x) {
    return RiverZ(x);
}

float ArenaGround::ShapeAt(const GroundShape& shape, float x, float z) {
    const float inside = kWallsAt - std::max(std::abs(x), std::abs(z));
    return Shaped(shape, x, z) * Smooth(0.0f, kEdgeFade, inside);
}

float ArenaGround::HeightAt(const GroundShape& shape, float x, float z) {
    // The grid's square under the point and where in it the point is; each square is cut
    // along its diagonal from its low corner to its high one, as Mesh cuts it.
    const float start = -(kWallsAt + kOverhang);
    const float cx = std::floor((x - start) / kCell);
    const float cz = std::floor((z - start) / kCell);
    const float x0 = start + cx * kCell;
    const float z0 = start + cz * kCell;
    const float u = engine::Clamp01((x - x0) / kCell);
    const float v = engine::Clamp01((z - z0) / kCell);
    const float a = ShapeAt(shape, x0, z0);
    const float c = ShapeAt(shape, x0 + kCell, z0 + kCell);
    if (v >= u) {
        const float b = ShapeAt(shape, x0, z0 + kCell);
        return a + v * (b - a) + u * (c - b);
    }
    const float d = ShapeAt(shape, x0 + kCell, z0);
    return a + u * (d - a) + v * (c - d);
}

GroundMesh ArenaGround::Mesh(const GroundShape& shape) {
    GroundMesh mesh;
    const float start = -(kWallsAt + kOverhang);
    const int cells = static_cast<int>(std::ceil(2.0f * (kWallsAt + kOverhang) / kCell));
    mesh.columns = cells + 1;
    mesh.vertices.reserve(static_cast<std::size_t>(mesh.columns * mesh.columns));
    for (int j = 0; j < mesh.columns; ++j) {
        for (int i = 0; i < mesh.columns; ++i) {
            const float x = start + kCell * static_cast<float>(i);
            const float z = start + kCell * static_cast<float>(j);
            mesh.vertices.push_back({x, ShapeAt(shape, x, z), z});
        }
    }
    mesh.indices.reserve(static_cast<std::size_t>(cells * cells * 6));
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const int a = j * mesh.columns + i;  // low x, low z
            const int b = a + mesh.columns;      // low x, high z
            const int c = b + 1;                 // high x, high z
            const int d = a + 1;                 // high x, low z
            mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
    }
    return mesh;
}

}  // namespace game
