#pragma once

namespace game {

// The kinds of prop an arena stands among its cover: the arena table places them, the art
// makes their models.
enum class PropKind { Rock, Tree, Crate, Fence, Barrel };
inline constexpr int kPropKindCount = 5;

}  // namespace game
