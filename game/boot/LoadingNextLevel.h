#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Routine.h"

namespace game {

// The level loading scene's controller: restart and the in-level next level come through
// here. On waking it reads the stored level, writes it back, waits two seconds and loads
// that level's scene, writing the progress to the log. A stored level past the last one has
// no scene; it goes to the main menu, as the results screen does past the last level.
class LoadingNextLevel final : public engine::Component {
public:
    void OnWake() override;
    void LoadLevel(int LevelNo);

private:
    engine::Routine LoadAfterPause(int sceneIndex);
};

}  // namespace game
