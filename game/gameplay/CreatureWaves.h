#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/core/SceneObject.h"

namespace game {

// Brings a level's creatures in over the mission instead of all at once: it sits on the
// level's enemy group, where the creatures of the first wave walk from the start and the
// others wait switched off in Reserve. Once the group is switched on, after FirstWaveSeconds
// and then every WaveIntervalSeconds of game time one creature of the reserve, picked at
// random, is switched on where it stands, until none is left.
class CreatureWaves final : public engine::Component {
public:
    // Editor fields.
    std::vector<engine::Ref<engine::SceneObject>> Reserve;
    float FirstWaveSeconds = 10.0f;
    float WaveIntervalSeconds = 10.0f;

    void OnStart() override;

    int Waiting() const { return static_cast<int>(Reserve.size()); }

private:
    engine::Routine Waves();
    void WakeOne();
};

}  // namespace game
