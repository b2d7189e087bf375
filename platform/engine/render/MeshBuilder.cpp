/*
 * Builds triangle meshes out of simple solids, accumulating them in one shared vertex and index
 * list until Build copies the result into a mesh. Box and Plane hand their polygons to Face, while
 * the round shapes describe a profile that Lathe turns about the y axis and passes to Face piece
 * by piece. Merge appends an existing mesh directly. Shapes are worked out in local space, then
 * placed by scale, rotation and position in that order, and each shape call returns the builder so
 * that calls can be chained.
 */
#include "platform/engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Math.h"

namespace engine::render {
namespace {


Vector3 PlacePoint(const MeshBuilder::Place& place, Vector3 p) {
    return place.position + place.rotation * Vector3::Scale(place.scale, p);
}

// Dividing by the scale keeps a normal perpendicular to a surface stretched unevenly. With scale
// (2, 1, 1), the normal (0.707, 0.707, 0) becomes (0.354, 0.707, 0), then (0.447, 0.894, 0) once
// normalized.
Vector3 PlaceNormal(const MeshBuilder::Place& place, Vector3 n) {
    // A scale of almost zero yields 0 here, which avoids a division that would give infinity.
    const auto inverse = [](float s) { return std::fabs(s) > 1e-6f ? 1.0f / s : 0.0f; };
    return (place.rotation *
            Vector3(n.x * inverse(place.scale.x), n.y * inverse(place.scale.y), n.z * inverse(place.scale.z)))
        .Normalized();
}

int AtLeast(int value, int least) {
    return std::max(value, least);
}

}  // namespace

// Adds one flat convex polygon with its own vertices, so neighbouring faces share no normals and
// edges look hard. `inside` is a local point behind the face that settles the normal's sign. Fewer
// than three corners add nothing, and missing texture coordinates become zero.
void MeshBuilder::Face(const std::vector<Vector3>& corners, const std::vector<Vector2>& uvs,
                       Vector3 inside, const Place& place) {
    if (corners.size() < 3) {
        return;
    }
    Vector3 normal = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]).Normalized();
    // Three corners that coincide or lie in a line span no plane, so a polygon with more corners
    // tries the next one.
    if (normal.SquaredLength() == 0.0f && corners.size() > 3) {
        normal = Vector3::Cross(corners[2] - corners[0], corners[3] - corners[0]).Normalized();
    }
    Vector3 centre;
    for (const Vector3& c : corners) {
        centre += c;
    }
    centre = centre / static_cast<float>(corners.size());
    // Only the normal is turned here; the triangles keep the order of `corners`, so callers must
    // still list them consistently for the outer side.
    if (Vector3::Dot(normal, centre - inside) < 0.0f) {
        normal = -normal;
    }
    const Vector3 placedNormal = PlaceNormal(place, normal);
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        vertices_.push_back({PlacePoint(place, corners[i]), placedNormal,
                             i < uvs.size() ? uvs[i] : Vector2{}, place.color.r, place.color.g,
                             place.color.b});
    }
    // A fan from the first corner: a quad gives (0, 1, 2) and (0, 2, 3), offset by `first`.
    for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) {
        indices_.insert(indices_.end(), {first, first + i, first + i + 1});
    }
}

MeshBuilder& MeshBuilder::Box(Vector3 size, const Place& place, float tileMetres) {
    const Vector3 h = size * 0.5f;
    // A face `across` by `up` metres: its corners' texture coordinates, in the order below.
    auto uvs = [tileMetres](float across, float up) {
        // A face 3 metres across with 2-metre tiles gets u = 1.5; a tile size of zero or less
        // stretches the texture once over the face.
        const float u = tileMetres > 0.0f ? across / tileMetres : 1.0f;
        const float v = tileMetres > 0.0f ? up / tileMetres : 1.0f;
        return std::vector<Vector2>{{0, 0}, {0, v}, {u, v}, {u, 0}};
    };
    const Vector3 o{};
    // +x, -x, +y, -y, +z, -z
    Face({{h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}}, uvs(size.z, size.y), o, place);
    Face({{-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}}, uvs(size.z, size.y), o, place);
    Face({{-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}}, uvs(size.x, size.z), o, place);
    Face({{-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}}, uvs(size.x, size.z), o, place);
    Face({{h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}}, uvs(size.x, size.y), o, place);
    Face({{-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}}, uvs(size.x, size.y), o, place);
    return *this;
}

// Needs at least two profile points, listed from top to bottom, because the corner order below
// relies on it. Their average height on the axis serves as the inside point for each face.
void MeshBuilder::Lathe(const std::vector<ProfilePoint>& profile, int segments, const Place& place) {
    float middle = 0.0f;
    for (const ProfilePoint& p : profile) {
        middle += p.y;
    }
    const Vector3 inside{0.0f, middle / static_cast<float>(profile.size()), 0.0f};
    auto at = [&](const ProfilePoint& p, int k) {
        const float angle = 2.0f * engine::kPi * static_cast<float>(k) / static_cast<float>(segments);
        return Vector3{p.radius * std::cos(angle), p.y, p.radius * std::sin(angle)};
    };
    const auto bands = static_cast<float>(profile.size() - 1);
    for (std::size_t j = 0; j + 1 < profile.size(); ++j) {
        const ProfilePoint& top = profile[j];
        const ProfilePoint& bottom = profile[j + 1];
        const float v0 = static_cast<float>(j) / bands;
        const float v1 = static_cast<float>(j + 1) / bands;
        for (int k = 0; k < segments; ++k) {
            const float u0 = static_cast<float>(k) / static_cast<float>(segments);
            const float u1 = static_cast<float>(k + 1) / static_cast<float>(segments);
            // Two points on the axis enclose no area, and a single one makes a triangle instead of
            // a quad with a doubled corner.
            if (top.radius <= 0.0f && bottom.radius <= 0.0f) {
                continue;
            }
            if (top.radius <= 0.0f) {
                Face({at(top, k), at(bottom, k + 1), at(bottom, k)}, {{u0, v0}, {u1, v1}, {u0, v1}},
                     inside, place);
            } else if (bottom.radius <= 0.0f) {
                Face({at(top, k), at(top, k + 1), at(bottom, k)}, {{u0, v0}, {u1, v0}, {u0, v1}},
                     inside, place);
            } else {
                Face({at(top, k), at(top, k + 1), at(bottom, k + 1), at(bottom, k)},
                     {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}, inside, place);
            }
        }
    }
}

MeshBuilder& MeshBuilder::Sphere(float radius, int segments, int rings, const Place& place) {
    rings = AtLeast(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float phi = engine::kPi * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({radius * std::sin(phi), radius * std::cos(phi)});
    }
    // The sine of pi is not exactly zero in floating point, and Lathe recognises a pole by its
    // radius.
    profile.front().radius = profile.back().radius = 0.0f;
    Lathe(profile, AtLeast(segments, 3), place);
    return *this;
}

MeshBuilder& MeshBuilder::Capsule(float radius, float height, int segments, const Place& place) {
    // `height` includes both caps: radius 0.5 and height 2 leave `half` at 0.5, so the ends reach
    // y = 1 and -1. A height below twice the radius gives a sphere.
    const float half = std::max(0.0f, 0.5f * height - radius);
    constexpr int kCapRings = 3;
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= kCapRings; ++i) {
        const float phi = 0.5f * engine::kPi * static_cast<float>(i) / kCapRings;
        profile.push_back({radius * std::sin(phi), half + radius * std::cos(phi)});
    }
    // The equator is repeated at `-half`, so the band between the two copies forms the straight
    // side.
    for (int i = 0; i <= kCapRings; ++i) {
        const float phi = 0.5f * engine::kPi + 0.5f * engine::kPi * static_cast<float>(i) / kCapRings;
        profile.push_back({radius * std::sin(phi), -half + radius * std::cos(phi)});
    }
    profile.front().radius = profile.back().radius = 0.0f;
    Lathe(profile, AtLeast(segments, 3), place);
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(float radius, float height, int segments, const Place& place) {
    const float h = 0.5f * height;
    Lathe({{0.0f, h}, {radius, h}, {radius, -h}, {0.0f, -h}}, AtLeast(segments, 3), place);
    return *this;
}

MeshBuilder& MeshBuilder::Cone(float radius, float height, int segments, const Place& place) {
    // The base sits at y = 0 with the tip at `height`, unlike the other solids, which are centred
    // on the origin.
    Lathe({{0.0f, height}, {radius, 0.0f}, {0.0f, 0.0f}}, AtLeast(segments, 3), place);
    return *this;
}

MeshBuilder& MeshBuilder::Plane(Vector2 size, const Place& place) {
    const float hx = 0.5f * size.x;
    const float hz = 0.5f * size.y;
    // Texture coordinates run in units of `size`, before scaling, so the texture repeats once per
    // unit. The inside point below the plane makes the normal face up.
    Face({{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}},
         {{0, 0}, {0, size.y}, {size.x, size.y}, {size.x, 0}}, {0.0f, -1.0f, 0.0f}, place);
    return *this;
}

// Vertex colours are multiplied by the place's colour, so a merged model keeps its own shading
// under the tint.
MeshBuilder& MeshBuilder::Merge(const Mesh& mesh, const Place& place) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    for (const Vertex& v : mesh.Vertices()) {
        vertices_.push_back({PlacePoint(place, v.position), PlaceNormal(place, v.normal), v.uv,
                             v.r * place.color.r, v.g * place.color.g, v.b * place.color.b});
    }
    for (const std::uint32_t index : mesh.Indices()) {
        // Indices count from the merged mesh's own first vertex, so they shift past those already
        // here.
        indices_.push_back(first + index);
    }
    return *this;
}

// Copies the lists, so the builder can keep growing and build again without changing this mesh.
MeshPtr MeshBuilder::Build(std::string name) const {
    return std::make_shared<const Mesh>(std::move(name), vertices_, indices_);
}

}  // namespace engine::render
