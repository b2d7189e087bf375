/*
 * Checks the gun model and muzzle flash that a player sees, using a small scene with a player, a
 * weapon manager and a camera. AddView builds the scene, frames are stepped so the view can follow
 * the drawn weapon, and Model then finds the result by object name under the camera. Shots go
 * through the weapon manager and walking through the player's transform, so the view is tested by
 * how it reacts to both.
 */
#include "platform/shooter/GunView.h"

#include <gtest/gtest.h>

#include "platform/engine/render/MeshBuilder.h"
#include "platform/shooter/WeaponManager.h"
#include "tests/platform/shooter/WeaponsScene.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using shooter::GunView;
using shooter::WeaponManager;

// A player holding the camera, the gun view on the camera.
class GunViewTest : public shootertest::WeaponsScene {
protected:
    // An empty look leaves the view with no model from the game. A second call adds another player
    // and points player and weapons at it, so Model and later checks use the new one.
    GunView& AddView(std::function<GunView::Look(const shooter::WeaponData&)> look = {}) {
        player = &AddBox("Player", {0, 0, 0}, {1, 2, 1});
        weapons = &player->AddComponent<WeaponManager>();
        SceneObject& camera = player->CreateChild("Camera");
        return camera.AddComponent<GunView>([&](GunView& v) { v.lookOf = std::move(look); });
    }
    engine::render::MeshRenderer& Model() {
        return *player->FindChild("Camera")->FindChild("Gun Model")->GetComponent<engine::render::MeshRenderer>();
    }
    SceneObject* player = nullptr;
    WeaponManager* weapons = nullptr;
};

TEST_F(GunViewTest, ShowsTheGamesModelOfTheDrawnGunWithItsFlashAtTheMuzzle) {
    const auto mesh = engine::render::MeshBuilder().Box({0.1f, 0.1f, 0.8f}).Build("Game Gun");
    const auto material = engine::render::Material::Make({.name = "Game Gun"});
    int asked = -1;
    AddView([&](const shooter::WeaponData& weapon) {
        asked = weapon.id;
        return GunView::Look{mesh, material, {0.0f, 0.02f, 0.4f}};
    });
    Frames(2);
    EXPECT_EQ(asked, weapons->Current().Data().id);
    EXPECT_EQ(Model().mesh, mesh);
    EXPECT_EQ(Model().material, material);
    const SceneObject* flash = Model().GetSceneObject().FindChild("Muzzle Flash");
    ASSERT_NE(flash, nullptr);
    // The look puts the muzzle at z 0.4, and the flash sits 0.04 further forward while keeping the
    // muzzle's height.
    EXPECT_NEAR(flash->GetTransform().LocalPosition().z, 0.44f, 1e-5f) << "just past the muzzle";
    EXPECT_NEAR(flash->GetTransform().LocalPosition().y, 0.02f, 1e-5f);
}

TEST_F(GunViewTest, WithoutTheGamesLookItShowsTheFrameworksPlainGun) {
    AddView();
    Frames(2);
    ASSERT_TRUE(Model().mesh);
    EXPECT_EQ(Model().mesh->Name(), "Gun " + weapons->Current().Data().name);
    // A look without a mesh is no look either.
    AddView([](const shooter::WeaponData&) { return GunView::Look{}; });
    Frames(2);
    EXPECT_EQ(Model().mesh->Name(), "Gun " + weapons->Current().Data().name);
}

TEST_F(GunViewTest, AShotKicksTheGunBackAndFlashesThenItSettles) {
    GunView& view = AddView();
    Frames(2);
    // Taken before the shot, as both the kick and the return are measured from it.
    const float rest = Model().GetTransform().LocalPosition().z;
    ASSERT_TRUE(weapons->Fire().has_value());
    Frames(1);
    EXPECT_TRUE(view.FlashShowing());
    EXPECT_LT(Model().GetTransform().LocalPosition().z, rest - 0.01f) << "kicked back";
    RunFor(0.3);
    EXPECT_FALSE(view.FlashShowing());
    EXPECT_NEAR(Model().GetTransform().LocalPosition().z, rest, 1e-5f);
}

TEST_F(GunViewTest, TheGunSwaysWhileTheHolderWalksAndStillsWhenTheyStop) {
    GunView& view = AddView();
    Frames(2);
    EXPECT_EQ(view.BobOffset(), Vector3{});
    // Starts from 0, so it keeps the deepest dip and ignores upward sway.
    float lowest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        // Walking pace, 4 m/s.
        player->GetTransform().SetPosition(player->GetTransform().Position() + Vector3{0.0f, 0.0f, 4.0f * kFrame});
        Frames(1);
        lowest = std::min(lowest, view.BobOffset().y);
    }
    EXPECT_LT(lowest, -0.5f * view.bobAmount) << "the gun dips with the steps";
    RunFor(1.0);
    EXPECT_NEAR(view.BobOffset().Length(), 0.0f, 1e-6f) << "standing still, the gun is still";
}

}  // namespace
