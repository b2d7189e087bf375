#pragma once

#include "platform/engine/core/Component.h"

namespace game {

// Shows the stored level's one-line briefing when its screen opens: the gun shop's "Kill ..."
// line, through the MissionManager on the same object.
class BriefingLine final : public engine::Component {
public:
    void OnStart() override;
};

}  // namespace game
