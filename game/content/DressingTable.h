#pragma once

#include <string_view>
#include <vector>

#include "game/content/GameSizes.h"
#include "platform/engine/app/MaterialRef.h"
#include "platform/engine/core/Math.h"

namespace game {

// How a prop of an arena's dressing moves.
enum class PropMotion {
    Still,
    Wheel,        // turns every physics step by `turn` degrees a second about its own axes
    TurnForward,  // about its own forward axis, `turn.z` degrees a second, every frame
    TurnUp,       // about its own up axis, `turn.y` degrees a second, every frame
    Shake,        // jitters by up to `shakeIntensity` metres, fading by `shakeDecay` a frame
};

// One prop outside an arena's walls: a box standing on its foot, and optionally a moving
// part on it (a vane, a wheel, a dish). Props have no colliders: nothing a player, a bullet,
// a creature or the navigation mesh meets.
struct DressingProp {
    std::string_view name;
    engine::Vector3 foot;      // metres: the middle of the base's bottom face
    engine::Vector3 baseSize;  // metres
    PropMotion motion = PropMotion::Still;
    // The moving part, a child of the base; empty name: the motion is the base's own.
    std::string_view partName{};
    engine::Vector3 partOffset{};  // metres, from the foot
    engine::Vector3 partSize{};    // metres
    engine::Vector3 turn{};        // degrees a second (see PropMotion)
    float shakeIntensity = 0.3f;   // metres
    float shakeDecay = 0.002f;     // metres a frame
};

// The dressing of the arenas, and the skies of the levels: tuned here, not in the
// builder.
class DressingTable {
public:
    // The alarm beacon on the far wall lights up this long after the level starts (the clock
    // starts at 5 s): the hunt is on.
    static constexpr float kBeaconSeconds = 6.0f;
    static constexpr float kBeaconTurn = 240.0f;  // degrees a second
    // The ambient sounds' share of full volume.
    static constexpr float kAmbienceVolume = 0.5f;

    // The props of arena `arena` (0 to 4; the second mode plays the five arenas again).
    static const std::vector<DressingProp>& Props(int arena);
    // The skies the chooser picks from: day for the first two levels of a map, dusk or
    // overcast for the other three.
    static std::vector<engine::MaterialRef> DaySkies();
    static std::vector<engine::MaterialRef> OtherSkies();
};

}  // namespace game
