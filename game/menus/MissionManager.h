#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {

// The older briefing: one line, "Kill " and the level's mission text, whose "\n" (a backslash
// and the letter n as typed in the editor) becomes a line break. It can load the gun shop
// behind a progress bar, or a first-mode level scene at once.
class MissionManager final : public engine::Component {
public:
    // Editor fields.
    std::vector<std::string> MissionTextS;  // one per level number passed to SetupMission
    engine::Ref<engine::Text> MissionText;
    engine::Ref<engine::SceneObject> LoadingScreen;
    engine::Ref<engine::Image> LoadingFill;

    void SetupMission(int LevelNo);
    void LoadLevel();
    void LoadLevelNew();
    // The shared loading screen routine with this briefing's panel and bar; each shown
    // fraction goes to the log.
    engine::Routine LoadLevelAsync(int SceneIndex);

    // The first-mode scene of a level; empty for the second mode, which this table lacks.
    static std::optional<int> FirstModeScene(int level);
};

}  // namespace game
