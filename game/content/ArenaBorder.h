#pragma once

#include <vector>

#include "platform/engine/core/Math.h"

namespace game {

// What an arena's edge is made of: the jungle's boulders under dense trees, the plain's fence
// before a hedge, the canyon's red cliffs, the ruins' broken stone walls and the bunkers'
// concrete.
enum class BorderLook { Jungle, Plain, Canyon, Ruins, Bunkers };

enum class BorderSide { North, South, East, West };

// One solid block of the edge, standing on level ground just outside the arena's square: its
// inner face is at most `kMostInset` inside the square's side, it reaches well out beyond it,
// and it overlaps its neighbours along the side, so the blocks of an edge leave no gap.
struct BorderBlock {
    BorderSide side = BorderSide::North;
    engine::Vector3 centre;  // metres; its foot on the level ground (y = 0 at the foot)
    engine::Vector3 size;    // metres, along x, up, along z
};

class ArenaBorder {
public:
    ArenaBorder() = delete;

    // How far a block's inner face may stand inside the arena's square.
    static constexpr float kMostInset = 1.0f;
    // Neighbouring blocks of a side share this much of their length.
    static constexpr float kOverlap = 0.5f;
    // No block of any edge is lower than this: nobody walks, steps or is pushed over it.
    static constexpr float kLowest = 2.4f;

    static BorderLook LookOf(int arena);
    // The blocks around the arena (0 to 4), side by side, the corners closed. The same each run.
    static const std::vector<BorderBlock>& Blocks(int arena);
};

}  // namespace game
