#pragma once

#include <vector>

#include "game/state/MissionData.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {

// The briefing the results screen opens before the next level: a picture and a line for each
// target of the stored level, rebuilt every time the panel is enabled, and a play control that
// loads the level's scene behind a progress bar.
class MissionManagerNew final : public engine::Component {
public:
    // Editor fields.
    std::vector<game::MissionData> MissionData;  // one per level, 0 to 49
    // The target slots: each slot's first child carries its picture.
    std::vector<engine::Ref<engine::SceneObject>> DinoImages;
    std::vector<engine::Ref<engine::Text>> MissionTexts;
    game::MissionData Mission;  // the record shown last
    engine::Ref<engine::SceneObject> LoadingScreen;
    engine::Ref<engine::Image> LoadingFill;

    void OnStart() override;
    void OnEnable() override;

    void LoadData(int LevelNo);
    void LoadLevelNew();
    // The shared loading screen routine with this panel's loading screen and bar; it logs no
    // fractions.
    engine::Routine LoadLevelAsync(int SceneIndex);

private:
    void ShowTarget(std::size_t slot, std::size_t target);
};

}  // namespace game
