#pragma once

#include <string_view>

// What the shooter framework and the game agree on, spelled once: the tags both sides find
// objects by, the physics layer the game's enemies are hit on, and the preference keys the
// framework reads or writes in the game's store. Neither side writes one of these texts or
// numbers again; a level scene must provide the tagged objects below (docs/GLOSSARY.md lists
// them for a newcomer). Installed games keep the keys under these exact texts, and the
// designers' scenes the tags, so none of them is ever renamed.
//
// Where the framework calls the game it declares a small interface of its own, and the game
// implements it; the framework includes no game header:
//   IKillReceiver        (IKillReceiver.h)        NexKill on the object tagged CustomUI, once
//                                                 per death of one of the framework's bots
//   IPlayerDeathReceiver (IPlayerDeathReceiver.h) GameOver on the same object after the local
//                                                 player's death
//   IEnemyDamageReceiver (IEnemyDamageReceiver.h) GetDamage on one of the game's enemies
//                                                 when a framework bullet hits it
//   IBannerHider         (IBannerHider.h)         HideBanner on the game's ad manager when a
//                                                 level's match manager wakes
//   ShooterTargetMarker  (ShooterTargetMarker.h)  the base of the game's Enemy marker, which
//                                                 automatic fire shoots at
//   ScopeZoomSource      (ScopeZoomSource.h)      the game hands over its aiming zoom at boot
// The framework's sounds are the game's to make: it plays them by the names in `sounds`
// from the engine's SoundLibrary, where the game registers them.
namespace shooter::contract {

// Object tags. The engine finds the first active object with a tag.
namespace tags {
// The level's mission controller (the game's CustomUiManager and WaypointOflevel): the
// framework's kill and death calls go to it.
inline constexpr std::string_view CustomUI = "CustomUI";
// The local player's root object, made by the framework's match.
inline constexpr std::string_view Player = "Player";
// The local player's camera, the child the weapons and the aim ray look through.
inline constexpr std::string_view MainCamera = "MainCamera";
// The level's fire button (a PersistentTouchButton): the weapons fire while it is held and
// automatic fire presses it.
inline constexpr std::string_view FireButton = "FireButton";
// The game's creatures: their root and their hit collider. Bullets hitting a collider with
// this tag call the game's enemy, automatic fire aims at roots with it.
inline constexpr std::string_view AI = "AI";
// The framework's bots.
inline constexpr std::string_view Bot = "Bot";
// The level's walls: a creature that walks into one turns onto another waypoint path.
inline constexpr std::string_view Boundary = "Boundary";
// The game's music player, which outlives every scene.
inline constexpr std::string_view Music = "Music";
// The menus' more-coins window, which every coin-reward handler hides after paying.
inline constexpr std::string_view MoreCoinsWindow = "MoreCoinsWindow";
}  // namespace tags

// Where the framework leaves a bullet's blood on one of the game's creatures: on the child
// `Model` of the hit collider's object (tag AI), then its child `ModelBody`, the body the
// animation moves, so the blood moves with it. A creature without them keeps the blood on the
// object that was hit.
namespace hierarchy {
inline constexpr std::string_view Model = "Model";
inline constexpr std::string_view ModelBody = "Torso";
}  // namespace hierarchy

// Physics layers.
namespace layers {
// The layer of the game's creatures' hit colliders: automatic fire fires on a hit on this
// layer (with the AI tag and the target marker) and lets go on a hit on any other.
inline constexpr int Enemy = 9;
}  // namespace layers

// Keys of the game's preference store that the framework reads or writes. The game's
// PrefKeys names the same constants, so each key is spelled here alone.
namespace keys {
// Int, the global number (0 to 49) of the level being played: it sizes the match and picks
// the bots' weapons. Absent: 0.
inline constexpr std::string_view LevelSelected = "LevelSelected";
// Text, one of the difficulty values below: how the bots fight. Absent or unknown: Easy.
inline constexpr std::string_view Difficulty = "Difficulty";
// Int, the weapon id the player's loadout is built around. Absent: 0.
inline constexpr std::string_view SelectedGun = "SelectedGun";
// Int flag, automatic fire is on when 1. Absent: off.
inline constexpr std::string_view AutoFire = "AutoFire";
// Float, how fast dragging or the mouse turns the view, as a share of the framework's own pace
// (1); kept within 0.25 to 3. Absent: 1.
inline constexpr std::string_view LookSensitivity = "LookSensitivity";
// Int flag, dragging up looks down when 1. Absent: off.
inline constexpr std::string_view InvertLook = "InvertLook";
// Int flag, written 1 by the framework once the local player died in the mission.
inline constexpr std::string_view PlayerLost = "PlayerLost";
}  // namespace keys

// The texts stored under keys::Difficulty.
namespace difficulty {
inline constexpr std::string_view Easy = "Easy";
inline constexpr std::string_view Medium = "Medium";
inline constexpr std::string_view Hard = "Hard";
}  // namespace difficulty

// Names of the sounds the framework plays from the engine's SoundLibrary.
namespace sounds {
inline constexpr std::string_view ShotPistol = "Shot.Pistol";
inline constexpr std::string_view ShotRifle = "Shot.Rifle";
inline constexpr std::string_view ShotShotgun = "Shot.Shotgun";
inline constexpr std::string_view ShotSniper = "Shot.Sniper";
inline constexpr std::string_view ShotHeavy = "Shot.Heavy";
// A magazine going out and a full one going in.
inline constexpr std::string_view Reload = "Gun.Reload";
// The trigger pulled on an empty gun.
inline constexpr std::string_view Empty = "Gun.Empty";
// The player's steps, left and right foot in turn.
inline constexpr std::string_view FootstepLeft = "Footstep.Left";
inline constexpr std::string_view FootstepRight = "Footstep.Right";
// A bullet hitting a body (a creature, a bot, the player) or anything else.
inline constexpr std::string_view ImpactFlesh = "Impact.Flesh";
inline constexpr std::string_view ImpactSurface = "Impact.Surface";
}  // namespace sounds

}  // namespace shooter::contract
