#pragma once

#include "platform/engine/core/Component.h"

namespace game {

// Sits on an arena's ground. The ground is thousands of triangles, and a creature's capsule
// standing on it meets a dozen of them every physics step for no use: the crowd keeps the
// walkers on the ground, and a flyer keeps its height until it dies. So the ground lies on a
// layer of its own that the creatures' hit layer does not touch; a flyer that dies leaves
// the hit layer and falls onto the ground (EnemyResponse). Bullets, sight and the player's
// and bots' feet still meet it: rays look at every layer.
class GroundContacts final : public engine::Component {
public:
    static constexpr int kGroundLayer = 10;

protected:
    void OnWake() override;
};

}  // namespace game
