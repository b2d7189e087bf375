#pragma once

#include "platform/engine/core/EditCount.h"

namespace engine {

// The edits that can move a scene object or change what it collides with: a transform set, a
// parent changed, a layer changed. The physics world, before each query, skips looking at
// every object when nothing was edited since it last did.
using PoseEdits = EditCount<struct PoseEdit>;

}  // namespace engine
