#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/shooter/GameContract.h"

// The keys under which the game keeps all of its progress and settings in the preference
// store; there is no other save data. Installed games know them by these exact texts, so a key
// is never renamed. The keys the shooter framework reads or writes too are the framework's
// contract constants (platform/shooter/GameContract.h): one spelling for both sides. Next to each key: the type its writers use (a reader always asks for that
// type) and what a reader gets while the key has never been written.
namespace game::PrefKeys {

// Text, the ad-consent answer: "0" accepted personalised ads, "1" declined.
// Absent: the consent check passes "-1", "not asked yet", and shows the prompt.
inline constexpr std::string_view Npa = "npa";
// Int, written 0 by the boot scene at every start; nothing reads it. Absent: 0.
inline constexpr std::string_view AppOpen = "AppOpen";
// Int flag, only its presence is tested: the main menu's first-start defaults were written.
// Absent: they are still to be written.
inline constexpr std::string_view FirstStart = "FirstStart";
// Int, the coin balance; purchases below the price are refused, so it never goes below 0.
// Absent: 0.
inline constexpr std::string_view Coins = "Coins";
// Int, the weapon id of the equipped gun (WeaponInfo::Id, not its place in the shop).
// Absent: 0.
inline constexpr std::string_view SelectedGun = shooter::contract::keys::SelectedGun;
// Int, the global number (0 to 49) of the level chosen or being played. Absent: 0.
inline constexpr std::string_view LevelSelected = shooter::contract::keys::LevelSelected;
// Int flag, 1 when the mission that just ended was won. Absent: not won.
inline constexpr std::string_view PlayerWin = "PlayerWin";
// Int flag, 1 once the local player died in this mission; nothing reads it. Absent: 0.
inline constexpr std::string_view PlayerLost = shooter::contract::keys::PlayerLost;
// Int flag, the one-time gun prize after winning level 1 was shown. Absent: not shown yet.
inline constexpr std::string_view GunRewarded = "GunRewarded";
// Float, the music volume from 0 to 1. Its presence also marks the sound defaults as written.
// Absent: the music player writes the sound defaults.
inline constexpr std::string_view Volume = "Volume";
// Int flag, automatic fire is on when 1. Absent: off (the sound defaults write 1).
inline constexpr std::string_view AutoFire = shooter::contract::keys::AutoFire;
// Text, one of shooter::contract::difficulty (Easy, Medium or Hard). Absent: the difficulty
// selector writes Easy.
inline constexpr std::string_view Difficulty = shooter::contract::keys::Difficulty;
// Float, the fire button's horizontal anchored position in interface units.
// Absent: 0.0 (the first start writes -55.0).
inline constexpr std::string_view FireButtonX = "FireButtonX";
// Float, the fire button's vertical anchored position. Absent: 0.0 (the first start writes 45.0).
inline constexpr std::string_view FireButtonY = "FireButtonY";
// Float, the fire button's scale on both axes. Absent: 0.0 (the first start writes 1.0).
inline constexpr std::string_view FireButtonScale = "FireButtonScale";
// Int, the day (1 to 7) of the last daily reward claimed. Absent: 0, nothing claimed yet, so
// the daily-reward screen is offered.
inline constexpr std::string_view LastReward = "LastReward";
// Text, the local date and time of the last daily-reward claim (ISO 8601).
// Only read while LastReward is not 0.
inline constexpr std::string_view LastRewardTime = "LastRewardTime";
// Int, the game mode last chosen on the main menu; nothing reads it. Absent: 0.
inline constexpr std::string_view Mode = "Mode";
// Int flag, the level's performance overlay (frame rate, render figures) is shown when 1; the
// settings panel's switch writes it. Absent: hidden.
inline constexpr std::string_view ShowPerformance = "ShowPerformance";
// Float, the look's pace in a level (1 the framework's own), and int flag, the look's up and
// down inverted when 1; the settings panel writes both and the framework's player reads them.
inline constexpr std::string_view LookSensitivity = shooter::contract::keys::LookSensitivity;
inline constexpr std::string_view InvertLook = shooter::contract::keys::InvertLook;
// Text, the graphics quality: "LOW", "MEDIUM" or "HIGH"; the settings panel writes it, and a
// first start writes the level the device's frame time earns. Absent (or any other text): HIGH
// until the first start's measurement writes one.
inline constexpr std::string_view GraphicsQuality = "GraphicsQuality";

// Int flag under Gun(n), n = 0 to 9 (the gun's place in the shop): gun n is owned.
// Absent: not owned.
inline constexpr std::string_view GunPrefix = "Gun";
// Int flag under Level(n), n = 0 to 49: level n is unlocked when 1. Absent: locked. Winning the
// last level writes Level(50), which no screen reads.
inline constexpr std::string_view LevelPrefix = "Level";

// The prefix joined with n in plain decimal, no leading zeros, no separator: Gun(0) is "Gun0",
// Level(25) is "Level25"; a negative n keeps its minus sign ("Level-1").
std::string Gun(int n);
std::string Level(int n);

// Every key with a fixed name, for checks that no two share a name and that the shooter
// framework's own keys in the same store stay clear of ours.
inline constexpr std::array FixedKeys{
    Npa,         AppOpen,     FirstStart,      Coins,      SelectedGun,    LevelSelected,
    PlayerWin,   PlayerLost,  GunRewarded,     Volume,     AutoFire,       Difficulty,
    FireButtonX, FireButtonY, FireButtonScale, LastReward, LastRewardTime, Mode,
    ShowPerformance, GraphicsQuality, LookSensitivity, InvertLook,
};

}  // namespace game::PrefKeys
