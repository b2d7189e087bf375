/*
 * Adds up frame times and switches the object off when due; nothing is destroyed, so it stays
 * reusable.
 */
#include "platform/shooter/PooledImpact.h"

#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"

namespace shooter {

void PooledImpact::OnUpdate() {
    age_ += GetTime().DeltaTime();
    if (age_ >= lifetime) {
        GetSceneObject().SetActive(false);
    }
}

}  // namespace shooter
