#include "game/content/DressingTable.h"

#include <array>
#include <string>

#include "platform/engine/render/SkyboxLibrary.h"

namespace game {
namespace {

using engine::render::SkyboxLibrary;

// The arena is the square from -50 to 50 m with 4 m walls: every prop stands outside it and
// is tall enough to show over the walls.
const std::array<std::vector<DressingProp>, GameSizes::kArenas>& Plans() {
    static const std::array<std::vector<DressingProp>, GameSizes::kArenas> plans = {{
        // Open ground: a wind pump turning beyond the far wall, a water wheel at the stream.
        {{.name = "Wind Pump",
          .foot = {-30.0f, 0.0f, 58.0f},
          .baseSize = {1.2f, 12.0f, 1.2f},
          .motion = PropMotion::TurnForward,
          .partName = "Vane",
          .partOffset = {0.0f, 12.0f, -0.9f},
          .partSize = {6.0f, 0.5f, 0.2f},
          .turn = {0.0f, 0.0f, 90.0f}},
         {.name = "Water Wheel",
          .foot = {35.0f, 0.0f, 57.0f},
          .baseSize = {1.0f, 4.0f, 6.0f},
          .motion = PropMotion::Wheel,
          .partName = "Wheel",
          .partOffset = {-1.0f, 4.0f, 0.0f},
          .partSize = {0.6f, 6.0f, 6.0f},
          .turn = {-40.0f, 0.0f, 0.0f}}},
        // The ridge: a windmill on the plain, a boulder that never quite settles.
        {{.name = "Windmill",
          .foot = {-25.0f, 0.0f, 60.0f},
          .baseSize = {3.0f, 10.0f, 3.0f},
          .motion = PropMotion::TurnForward,
          .partName = "Sails",
          .partOffset = {0.0f, 9.0f, -1.8f},
          .partSize = {10.0f, 1.0f, 0.3f},
          .turn = {0.0f, 0.0f, 45.0f}},
         {.name = "Loose Boulder",
          .foot = {42.0f, 0.0f, 57.0f},
          .baseSize = {4.0f, 4.0f, 4.0f},
          .motion = PropMotion::Shake}},
        // The canyon: the mine's headframe with its wheel, a rockfall rattling on the rim.
        {{.name = "Mine Headframe",
          .foot = {30.0f, 0.0f, 58.0f},
          .baseSize = {2.0f, 10.0f, 2.0f},
          .motion = PropMotion::Wheel,
          .partName = "Headframe Wheel",
          .partOffset = {0.0f, 10.0f, -1.2f},
          .partSize = {4.0f, 4.0f, 0.4f},
          .turn = {0.0f, 0.0f, 90.0f}},
         {.name = "Rockfall",
          .foot = {-35.0f, 4.0f, 56.0f},
          .baseSize = {5.0f, 3.0f, 3.0f},
          .motion = PropMotion::Shake,
          .shakeIntensity = 0.15f,
          .shakeDecay = 0.001f}},
        // The ruins: an idol turning on its pedestal, a column about to crumble.
        {{.name = "Idol",
          .foot = {-38.0f, 0.0f, 58.0f},
          .baseSize = {2.0f, 5.0f, 2.0f},
          .motion = PropMotion::TurnUp,
          .partName = "Idol Head",
          .partOffset = {0.0f, 6.5f, 0.0f},
          .partSize = {1.2f, 3.0f, 1.2f},
          .turn = {0.0f, 30.0f, 0.0f}},
         {.name = "Crumbling Column",
          .foot = {30.0f, 0.0f, 57.0f},
          .baseSize = {2.0f, 9.0f, 2.0f},
          .motion = PropMotion::Shake,
          .shakeIntensity = 0.1f,
          .shakeDecay = 0.001f}},
        // The bunkers: a radar sweeping, a generator humming, a vent fan in the back wall.
        {{.name = "Radar",
          .foot = {-30.0f, 0.0f, 57.0f},
          .baseSize = {1.0f, 8.0f, 1.0f},
          .motion = PropMotion::TurnUp,
          .partName = "Dish",
          .partOffset = {0.0f, 9.0f, 0.0f},
          .partSize = {5.0f, 2.5f, 0.4f},
          .turn = {0.0f, 60.0f, 0.0f}},
         {.name = "Generator",
          .foot = {25.0f, 0.0f, 56.0f},
          .baseSize = {4.0f, 5.0f, 3.0f},
          .motion = PropMotion::Shake,
          .shakeIntensity = 0.04f,
          .shakeDecay = 0.0004f},
         {.name = "Vent",
          .foot = {35.0f, 0.0f, -57.0f},
          .baseSize = {3.0f, 6.0f, 1.0f},
          .motion = PropMotion::TurnForward,
          .partName = "Vent Fan",
          .partOffset = {0.0f, 5.0f, 0.7f},
          .partSize = {2.6f, 0.4f, 0.2f},
          .turn = {0.0f, 0.0f, 360.0f}}},
    }};
    return plans;
}

}  // namespace

const std::vector<DressingProp>& DressingTable::Props(int arena) {
    return Plans()[static_cast<std::size_t>(((arena % GameSizes::kArenas) + GameSizes::kArenas) % GameSizes::kArenas)];
}

std::vector<engine::MaterialRef> DressingTable::DaySkies() {
    return {{std::string(SkyboxLibrary::kDay)}, {std::string(SkyboxLibrary::kDayClear)}};
}

std::vector<engine::MaterialRef> DressingTable::OtherSkies() {
    return {{std::string(SkyboxLibrary::kDusk)}, {std::string(SkyboxLibrary::kOvercast)}};
}

}  // namespace game
