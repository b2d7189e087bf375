#pragma once

namespace engine {
class PreferenceStore;
}

// The defaults the game writes the first time each of three components runs. Each group is
// keyed on the presence of one key, never on its value (a muted player's "Volume" 0.0 is
// still a written setting), and the groups are independent of each other. Each group is one
// batch of the store (one transaction), so a start sees all of a group or none of it. Each
// function returns whether it wrote.
namespace game::FirstStartDefaults {

// The main menu's group, when "FirstStart" is absent: "FirstStart" = 1, the fire button at
// (-55, 45) with scale 1, and the unlocks a new player starts with (gun 0, and levels 0 and
// 25, the first levels of the two modes).
bool WriteMainMenuGroup(engine::PreferenceStore& prefs);

// The music player's group, when "Volume" is absent: "Volume" = 1.0, then AutoFire = 1. The
// two belong together: a store that lost "Volume" alone gets automatic fire switched back on,
// whatever the player had chosen.
bool WriteSoundGroup(engine::PreferenceStore& prefs);

// The difficulty selector's group, when Difficulty is absent: Difficulty = Easy.
bool WriteDifficultyGroup(engine::PreferenceStore& prefs);

}  // namespace game::FirstStartDefaults
