/*
 * Drives a gun with hand-written times in seconds, with no engine running, and then checks the
 * weapon catalogue's entries. Each call continues from the state the last one left, so the shots,
 * reloads and times in a test form one sequence.
 */
#include "platform/shooter/Gun.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/shooter/WeaponCatalogue.h"

namespace {

using shooter::Gun;
using shooter::WeaponData;

const WeaponData kRifle{7, "Rifle", 20.0f, 4.0f, 3, 1.5f, 100.0f, 1.0f, 10.0f};

TEST(Gun, FiresAtItsRateDrainsTheMagazineAndReloadsItselfWhenEmpty) {
    Gun gun(kRifle);
    gun.Initialise(30.0f);
    EXPECT_TRUE(gun.TryFire(0.0));
    EXPECT_FALSE(gun.TryFire(0.2)) << "4 shots a second: the next is due at 0.25";
    EXPECT_TRUE(gun.TryFire(0.25));
    EXPECT_TRUE(gun.TryFire(0.5));
    EXPECT_EQ(gun.AmmoInMagazine(), 0);
    EXPECT_TRUE(gun.IsReloading()) << "the last round starts the reload";
    EXPECT_FALSE(gun.TryFire(1.9));
    // The reload began with the shot at 0.5, and 0.5 + 1.5 = 2.0. No Update runs in between:
    // TryFire itself fills the magazine to 3 and spends one round, leaving 2.
    EXPECT_TRUE(gun.TryFire(2.0)) << "1.5 s after the last round";
    EXPECT_EQ(gun.AmmoInMagazine(), 2);
}

TEST(Gun, HeldFireKeepsItsRateWhenFramesDoNotLineUpWithIt) {
    const WeaponData smg{2, "SMG", 10.0f, 10.0f, 100, 2.0f, 80.0f, 3.0f, 8.0f};
    Gun gun(smg);
    gun.Initialise(0.0f);
    int shots = 0;
    // Shots fall due at 0, 0.1 and so on up to 0.9, and each goes off on the first frame at or
    // after its time, such as 0.14 for 0.1. Counting the interval from that late frame would give
    // 8 shots.
    for (int frame = 0; frame < 15; ++frame) {  // 0.07 s frames over just under a second
        shots += gun.TryFire(0.07 * frame) ? 1 : 0;
    }
    EXPECT_EQ(shots, 10) << "10 a second, not one per two frames";
    EXPECT_TRUE(gun.TryFire(1.5));
    EXPECT_FALSE(gun.TryFire(1.55)) << "a trigger that rested owes no burst of missed shots";
    EXPECT_TRUE(gun.TryFire(1.6));
}

TEST(Gun, AReloadNeedsRoomAndAPutAwayGunKeepsItsPartialMagazine) {
    Gun gun(kRifle);
    gun.Initialise(30.0f);
    EXPECT_FALSE(gun.StartReload(0.0)) << "full";
    ASSERT_TRUE(gun.TryFire(0.0));
    EXPECT_TRUE(gun.StartReload(1.0));
    EXPECT_FALSE(gun.StartReload(1.1)) << "already reloading";
    gun.CancelReload();
    // The cancelled reload would have ended at 2.5, so an update well past that must not fill the
    // magazine.
    gun.Update(5.0);
    EXPECT_EQ(gun.AmmoInMagazine(), 2);
    EXPECT_FLOAT_EQ(gun.AimZoom(), 40.0f);
    gun.Initialise(5.0f);
    EXPECT_FLOAT_EQ(gun.ExtraZoom(), 30.0f) << "initialised once";
}

TEST(WeaponCatalogue, HasTenGunsWithDistinctIdsAndThenTheSidearmOfIdFive) {
    const auto all = shooter::WeaponCatalogue::All();
    ASSERT_EQ(all.size(), 11u);
    std::set<int> ids;
    for (const WeaponData& weapon : all) {
        SCOPED_TRACE(weapon.name);
        ids.insert(weapon.id);
        EXPECT_GT(weapon.damage, 0.0f);
        EXPECT_GT(weapon.fireRate, 0.0f);
        EXPECT_GT(weapon.magazineSize, 0);
        EXPECT_GT(weapon.range, 0.0f);
    }
    EXPECT_EQ(ids.size(), all.size());
    EXPECT_EQ(all.back().id, shooter::WeaponCatalogue::kSlotWeaponId);
    EXPECT_EQ(shooter::WeaponCatalogue::Find(42), nullptr);
}

}  // namespace
