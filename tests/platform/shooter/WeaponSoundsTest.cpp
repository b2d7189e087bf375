/*
 * Checks which sounds the weapons and the player's feet start, in which order and how often. The
 * fixture registers named tones in the sound library, the code under test plays them as one-shots,
 * and the listener's voices are read back as a list of names. A test acts, calls Heard to take
 * what started since the last call, and compares; sounds that could end or begin between two calls
 * are gathered frame by frame with Play.
 */
#include "platform/shooter/WeaponSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/core/SceneManager.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/engine/media/AudioSynth.h"
#include "platform/engine/media/SoundLibrary.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/PlayerPrefab.h"
#include "platform/shooter/WeaponCatalogue.h"
#include "platform/shooter/WeaponManager.h"
#include "tests/platform/shooter/WeaponsScene.h"

namespace {

using engine::Vector3;
using shooter::WeaponCatalogue;
using shooter::WeaponClass;
using shooter::WeaponManager;
namespace sounds = shooter::contract::sounds;

// The framework's sounds, each a long tone named after itself, so that what plays can be
// read back by name while it lasts.
class FrameworkSounds : public shootertest::WeaponsScene {
protected:
    void SetUp() override {
        for (const std::string_view name :
             {sounds::ShotPistol, sounds::ShotRifle, sounds::ShotShotgun, sounds::ShotSniper,
              sounds::ShotHeavy, sounds::Reload, sounds::Empty, sounds::FootstepLeft,
              sounds::FootstepRight, sounds::ImpactFlesh, sounds::ImpactSurface}) {
            library.Register(std::string(name), [name] {
                return engine::AudioSynth::Tone(std::string(name), 100.0f, 60.0f,
                                                {.sampleRate = 8000});
            });
        }
    }
    // Steps frames, noting every one-shot that started, by name.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            Note();
        }
    }
    // A tone stays among the voices for many frames, so its one-shot id decides whether it is new:
    // the insert succeeds the first time and fails after that. Voices with id 0 are passed over.
    void Note() {
        for (const engine::AudioVoice& voice : listener.Voices()) {
            if (voice.oneShot != 0 && seen.insert(voice.oneShot).second) {
                heard.push_back(voice.clip->Name());
            }
        }
    }
    // Notes once more first, because a sound started by a direct Fire or Reload has had no frame
    // in which to be noted. The swap empties the list for the next call, while the ids in seen
    // stay, so a tone that is still playing isn't reported twice.
    std::vector<std::string> Heard() {
        Note();
        std::vector<std::string> out;
        out.swap(heard);
        return out;
    }
    WeaponManager& AddShooter(int weaponId) {
        // The choice has to be stored before the component is added, since the manager takes its
        // primary gun from it at that point.
        engine.Prefs().SetInt("SelectedGun", weaponId);
        return AddBox("Player", {0, 0, 0}, {1, 2, 1}).AddComponent<WeaponManager>();
    }

    engine::SoundLibrary& library = engine.Service<engine::SoundLibrary>();
    engine::AudioListener& listener = engine.Service<engine::AudioListener>();
    std::set<std::uint64_t> seen;
    std::vector<std::string> heard;
};

TEST_F(FrameworkSounds, EachGunFiresTheShotOfItsClass) {
    const std::vector<std::pair<int, std::string_view>> guns{
        {0, sounds::ShotRifle},   {1, sounds::ShotShotgun}, {2, sounds::ShotPistol},
        {4, sounds::ShotSniper},  {5, sounds::ShotPistol},  {7, sounds::ShotHeavy},
        {10, sounds::ShotSniper},
    };
    for (const auto& [id, shot] : guns) {
        SCOPED_TRACE("weapon " + std::to_string(id));
        WeaponManager& weapons = AddShooter(id);
        ASSERT_EQ(weapons.Current().Data().id, id);
        ASSERT_TRUE(weapons.Fire().has_value());
        // The scene holds nothing but the shooter, so no impact sound follows and the shot stands
        // alone in the list.
        EXPECT_EQ(Heard(), std::vector<std::string>{std::string(shot)});
        // The player goes, and a frame passes, before the next row puts another in the same place.
        engine.Destroy(weapons.GetSceneObject());
        Frames(1);
    }
    // Every gun of the catalogue has a class with a shot of its own.
    for (const shooter::WeaponData& weapon : WeaponCatalogue::All()) {
        EXPECT_TRUE(library.Has(shooter::WeaponSounds::ShotOf(weapon.weaponClass))) << weapon.name;
    }
}

TEST_F(FrameworkSounds, AReloadSoundsOnceAndAPullDuringItClicksOncePerPull) {
    WeaponManager& weapons = AddShooter(10);  // the sniper: 5 rounds, 0.8 shots a second
    Frames(1);
    EXPECT_TRUE(weapons.Fire().has_value());
    EXPECT_TRUE(weapons.Reload());
    EXPECT_EQ(Heard(), (std::vector<std::string>{std::string(sounds::ShotSniper),
                                                 std::string(sounds::Reload)}));
    EXPECT_FALSE(weapons.Reload()) << "already reloading: no second sound";
    // Each direct call counts as a pull of its own, so two refused calls give two clicks.
    EXPECT_FALSE(weapons.Fire().has_value());
    EXPECT_FALSE(weapons.Fire().has_value());
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{std::string(sounds::Empty), std::string(sounds::Empty)}));

    // Holding the trigger through the reload clicks once, not every frame.
    weapons.SetTriggerHeld(true);
    // Thirty frames are half a second, all of it within the reload. A click per frame would give
    // 30 names here instead of one.
    Play(30);
    EXPECT_EQ(Heard(), std::vector<std::string>{std::string(sounds::Empty)});
    weapons.SetTriggerHeld(false);

    // The last round of a magazine starts the reload on its own, with its sound.
    RunFor(4.0);
    // The wait above lets the reload end, so the magazine holds 5 again. At 0.8 shots a second the
    // rounds go 1.25 s apart, at about 0, 1.25, 2.5, 3.75 and 5 s, and a hold of 6 s covers them
    // and the start of the reload, while a sixth shot would not be due before 6.25 s.
    weapons.SetTriggerHeld(true);
    Play(static_cast<int>(60 * 6.0));
    weapons.SetTriggerHeld(false);
    const std::vector<std::string> held = Heard();
    EXPECT_EQ(std::count(held.begin(), held.end(), std::string(sounds::ShotSniper)), 5);
    EXPECT_EQ(std::count(held.begin(), held.end(), std::string(sounds::Reload)), 1);
    // The pull was answered by a shot, so staying on the trigger into the automatic reload must
    // add no click.
    EXPECT_EQ(std::count(held.begin(), held.end(), std::string(sounds::Empty)), 0);
}

TEST_F(FrameworkSounds, BulletsSoundWhereTheyHitBodiesAndWalls) {
    engine::SceneObject& bot = engine.CreateObject("Bot");
    bot.AddComponent<shootertest::FakeDamageable>();
    AddBox("Chest", {0, 0, 10}, {2, 2, 2}, &bot);
    WeaponManager& weapons = AddShooter(10);
    // Aiming narrows the spread, so the shot can be relied on to meet the two-metre chest ten
    // metres away.
    weapons.SetAiming(true);
    ASSERT_TRUE(weapons.Fire().has_value());
    EXPECT_EQ(Heard(), (std::vector<std::string>{std::string(sounds::ShotSniper),
                                                 std::string(sounds::ImpactFlesh)}));
    engine.Destroy(bot);
    AddBox("Wall", {0, 0, 20}, {10, 10, 1});
    // The sniper needs 1.25 s between shots, so 2 s make it ready again. The wall has no damage
    // receiver, and therefore the same gun now gives the surface sound.
    RunFor(2.0);
    ASSERT_TRUE(weapons.Fire().has_value());
    EXPECT_EQ(Heard(), (std::vector<std::string>{std::string(sounds::ShotSniper),
                                                 std::string(sounds::ImpactSurface)}));
}

TEST_F(FrameworkSounds, ThePlayerStepsFootByFootWhileWalkingOnTheGroundAndNotStanding) {
    AddBox("Floor", {0.0f, -0.5f, 0.0f}, {80.0f, 1.0f, 80.0f});
    // The floor reaches from -40 to 40, so a walk of 12 m from z = -30 ends near -18, well before
    // its edge.
    engine::SceneObject& player =
        shooter::PlayerPrefab::Build(engine.Scenes().ActiveScene(), Vector3(0, 0, -30));
    const auto& controller = *player.GetComponent<shooter::FirstPersonController>();
    Play(30);
    // Throws away whatever sounded in the first half second, so that the next list covers only the
    // second of standing still.
    Heard();
    Play(60);
    EXPECT_TRUE(Heard().empty()) << "standing still";

    auto& input = engine.Service<engine::Input>();
    input.FeedKeyDown(engine::KeyCode::W);
    Play(180);  // 3 s at 4 m/s: 12 m, the first step after half a stride, then one a stride
    input.FeedKeyUp(engine::KeyCode::W);
    const std::vector<std::string> steps = Heard();
    // The cast drops the unfinished stride. With a stride of 2 m, for example, steps would fall at
    // 1, 3, 5, 7, 9 and 11 m, and 1 + 11 / 2 = 6.5 gives 6.
    const auto expected = static_cast<std::size_t>(1 + (12.0f - 0.5f * controller.strideMetres) /
                                                           controller.strideMetres);
    ASSERT_EQ(steps.size(), expected);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The walk begins on the left foot, so even positions are left and odd ones right.
        EXPECT_EQ(steps[i], i % 2 == 0 ? sounds::FootstepLeft : sounds::FootstepRight);
    }
    // The world is heard from the player's camera: a sound far ahead is quieter.
    EXPECT_LT(listener.VolumeAt(player.GetTransform().Position() + Vector3(0, 0, 40), 1.0f), 0.2f);
}

}  // namespace
