/*
 * Looks up the rectangle on the graphic's own object at each call, caching nothing.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace engine
