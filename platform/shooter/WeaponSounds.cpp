/*
 * Maps a weapon class or gun event to a sound name and plays it through the engine's SoundLibrary,
 * which is looked up anew on each call. The player's shot, reload and empty click carry no
 * position; another gun's shot passes one, along with a reduced volume. No state is kept between
 * calls.
 */
#include "platform/shooter/WeaponSounds.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/media/SoundLibrary.h"
#include "platform/shooter/GameContract.h"

namespace shooter {
namespace {

// A bot's gun is someone else's: a little behind the player's own in the mix.
constexpr float kOtherGunVolume = 0.7f;
constexpr float kReloadVolume = 0.8f;
constexpr float kEmptyVolume = 0.9f;

engine::SoundLibrary* Library(engine::Engine& engine) {
    // Gives a pointer rather than a reference so that callers can test it and skip playing when
    // there is no library.
    return engine.FindService<engine::SoundLibrary>();
}

}  // namespace

std::string_view WeaponSounds::ShotOf(WeaponClass weaponClass) {
    switch (weaponClass) {
        case WeaponClass::Pistol:
            return contract::sounds::ShotPistol;
        case WeaponClass::Rifle:
            return contract::sounds::ShotRifle;
        case WeaponClass::Shotgun:
            return contract::sounds::ShotShotgun;
        case WeaponClass::Sniper:
            return contract::sounds::ShotSniper;
        case WeaponClass::Heavy:
            return contract::sounds::ShotHeavy;
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. With no
    // default case above, a compiler can warn when a new class lacks its sound.
    return contract::sounds::ShotRifle;
}

void WeaponSounds::PlayShot(engine::Engine& engine, WeaponClass weaponClass) {
    if (engine::SoundLibrary* library = Library(engine)) {
        library->Play(ShotOf(weaponClass));
    }
}

void WeaponSounds::PlayShotAt(engine::Engine& engine, WeaponClass weaponClass,
                              engine::Vector3 position) {
    if (engine::SoundLibrary* library = Library(engine)) {
        library->PlayAt(ShotOf(weaponClass), position, kOtherGunVolume);
    }
}

void WeaponSounds::PlayReload(engine::Engine& engine) {
    if (engine::SoundLibrary* library = Library(engine)) {
        library->Play(contract::sounds::Reload, kReloadVolume);
    }
}

void WeaponSounds::PlayEmpty(engine::Engine& engine) {
    if (engine::SoundLibrary* library = Library(engine)) {
        library->Play(contract::sounds::Empty, kEmptyVolume);
    }
}

}  // namespace shooter
