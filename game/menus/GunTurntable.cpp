#include "game/menus/GunTurntable.h"

#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/core/Transform.h"

namespace game {

void GunTurntable::OnUpdate() {
    int active = -1;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const engine::SceneObject* display = displays[i].Get();
        if (display != nullptr && display->ActiveInHierarchy()) {
            active = static_cast<int>(i);
            break;
        }
    }
    if (active != shown_) {
        shown_ = active;
        for (std::size_t i = 0; i < models.size(); ++i) {
            if (engine::SceneObject* model = models[i].Get()) {
                model->SetActive(static_cast<int>(i) == active);
            }
        }
    }
    angle_ = std::fmod(angle_ + degreesPerSecond * GetEngine().GetTime().UnscaledDeltaTime(), 360.0f);
    GetTransform().SetLocalRotation(engine::Quaternion::Euler(0.0f, angle_, 0.0f));
}

}  // namespace game
