#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/KeyCode.h"

namespace game {

// Shows or hides a level's performance overlay. It starts hidden unless the player switched
// "show performance" on in the settings (stored "ShowPerformance" = 1) or the run forces it
// on (OverlaySettings); F3 on a keyboard shows or hides it for the rest of the level without
// touching the stored setting. It sits on an object that stays active, since a hidden
// overlay runs nothing of its own.
class PerformanceOverlaySwitch final : public engine::Component {
public:
    static constexpr engine::KeyCode kToggleKey = engine::KeyCode::F3;

    // Editor field: the overlay panel, the object of the InGameProfiler.
    engine::Ref<engine::SceneObject> Overlay;

    void OnStart() override;
    void OnUpdate() override;

    // Whether the overlay starts shown in this run: the stored setting or the forcing option.
    bool StartsShown() const;
};

}  // namespace game
