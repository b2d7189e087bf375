#pragma once

#include <vector>

#include "platform/engine/app/MaterialRef.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/SceneManager.h"

namespace game {

// Picks the sky of every scene that loads: a day sky for the first two levels of a map, one of
// the others for the rest, at random within the set. It outlives every scene change; a scene
// that holds it and loads again keeps the first one, so there is one chooser per run however
// long the game goes on.
class SkyBoxManager final : public engine::Component {
public:
    // Editor fields.
    std::vector<engine::MaterialRef> SkyBoxes;     // third to fifth level of a map
    std::vector<engine::MaterialRef> DaySkyBoxes;  // first and second level of a map

    void OnWake() override;
    void OnDestroy() override;

    void SwitchSkyBox(engine::Scene& scene, engine::LoadSceneMode sceneMode);

    // Whether `level` has a day sky: its place in its map (the remainder by 5, signed as the
    // level) is 0 or 1.
    static bool IsDayLevel(int level);

private:
    bool subscribed_ = false;
};

}  // namespace game
