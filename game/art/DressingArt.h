#pragma once

#include <memory>
#include <vector>

#include "platform/engine/media/AudioClip.h"
#include "platform/engine/render/Material.h"

namespace game {

// The arenas' dressing, made in code: the ambient sounds each arena plays at random (birds
// and insects in the jungle, wind over the plain and the canyon, the hum of the bunkers'
// machines) and the alarm beacon's glow. Made once and shared.
class DressingArt {
public:
    DressingArt() = delete;

    // The ambient clips of arena `arena` (0 to 4; other values wrap), at least one each. Soft:
    // they sit under the guns and the creatures, and mixed they stay far below full scale.
    static const std::vector<std::shared_ptr<const engine::AudioClip>>& AmbientClips(int arena);
    // The alarm beacon's light: unlit and glowing, so it reads from across the arena at dusk.
    static engine::render::MaterialPtr BeaconLight();
};

}  // namespace game
