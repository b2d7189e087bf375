#pragma once

namespace paths {

// What a path mover does when it reaches the last waypoint of its path.
enum class LoopType {
    Once,      // stops there and reports the end of the walk
    Loop,      // goes on to the first waypoint and round again, for ever
    PingPong,  // turns round and walks the path back, then forth again, for ever
};

}  // namespace paths
