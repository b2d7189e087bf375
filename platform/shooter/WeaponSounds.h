#pragma once

#include <string_view>

#include "platform/engine/core/Math.h"
#include "platform/shooter/WeaponData.h"

namespace engine {
class Engine;
}

namespace shooter {

// The sounds of the framework's guns, played by name from the engine's SoundLibrary (the
// game registers them; without them the guns fire silently).
class WeaponSounds {
public:
    WeaponSounds() = delete;

    // The shot of a gun of that class (contract::sounds).
    static std::string_view ShotOf(WeaponClass weaponClass);

    // The player's own gun: heard where the player is, at full volume.
    static void PlayShot(engine::Engine& engine, WeaponClass weaponClass);
    // Someone else's gun (a bot's): quieter further away.
    static void PlayShotAt(engine::Engine& engine, WeaponClass weaponClass,
                           engine::Vector3 position);
    static void PlayReload(engine::Engine& engine);
    static void PlayEmpty(engine::Engine& engine);
};

}  // namespace shooter
