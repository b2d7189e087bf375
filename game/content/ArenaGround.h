#pragma once

#include <vector>

#include "platform/engine/core/Math.h"

namespace game {

// The shape of an arena's ground. Every shape is gentle where the fight happens (no slope
// steeper than a walk) and comes back to level within a few metres of the walls, so the
// walls and what stands on them keep their height.
enum class GroundKind {
    Hills,     // rolling rises and hollows all over
    Riverbed,  // a shallow river winding across the near half, gentle rises either side
    Canyon,    // the middle corridor sunk below the sides, its floor level
    Terraces,  // three wide steps rising from the start to the far wall, ramps between
    Mounds,    // low humps of earth on flat ground
};

struct GroundShape {
    GroundKind kind = GroundKind::Hills;
    float height = 0.0f;  // metres: the biggest rise (or the depth of a cut)
};

// The triangles of a ground, in the arena's space: the same ones make its collider, its
// navigation mesh and its picture.
struct GroundMesh {
    std::vector<engine::Vector3> vertices;
    std::vector<int> indices;  // three per triangle, wound to face up
    int columns = 0;           // vertices along x (and along z)
};

class ArenaGround {
public:
    ArenaGround() = delete;

    // Half the side of every arena's square, to the inside of its walls.
    static constexpr float kArenaHalf = 50.0f;
    // The ground's cells, metres: fine enough for a hill, coarse enough for a phone.
    static constexpr float kCell = 2.0f;
    // How far past the arena's walls the ground reaches, so they stand on it.
    static constexpr float kOverhang = 4.0f;
    // The shapes fade to level this far inside the walls.
    static constexpr float kEdgeFade = 6.0f;

    // The ground's height at (x, z): what the triangles make of the shape, so a point placed
    // at it stands on the mesh itself.
    static float HeightAt(const GroundShape& shape, float x, float z);
    // The shape's own height at a point, before it is cut into triangles.
    static float ShapeAt(const GroundShape& shape, float x, float z);
    // A grid of kCell squares over the arena and its overhang.
    static GroundMesh Mesh(const GroundShape& shape);
    // The middle line of a riverbed's river at x (the bed's level floor is 5 m wide around it).
    static float RiverMiddle(float x);
    // The ground's point under (x, z).
    static engine::Vector3 On(const GroundShape& shape, float x, float z) {
        return {x, HeightAt(shape, x, z), z};
    }
};

}  // namespace game
