#pragma once

#include "platform/engine/core/EditCount.h"

namespace engine {

// The edits to the shape of the loaded scenes: an object made, freed, moved to another parent
// or scene, marked for destruction; a component added or torn down; a scene loaded or
// unloaded. The widget router walks the scenes for its top canvases again only when one
// happened. Activation and enabling are not counted: such a list is read with them checked.
using HierarchyEdits = EditCount<struct HierarchyEdit>;

}  // namespace engine
