/*
 * Steps a creature frame by frame and reads the local transforms and materials of its model's
 * parts, to check the rig, the walk, run, attack and death poses, and the red flash after a hit.
 * Animator triggers and damage are the inputs. Motion is judged by extremes gathered over a run of
 * frames, not by the pose at one frame, so the tests do not depend on where in its cycle an
 * animation starts.
 */
#include "game/gameplay/CreaturePose.h"

#include <gtest/gtest.h>

#include "game/gameplay/CreaturePrefab.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/render/MeshRenderer.h"
#include "tests/game/gameplay/EnemyFixture.h"

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using game::CreatureArt;
using game::CreaturePose;

class CreaturePoses : public gameplaytest::EnemyLevel {
protected:
    gameplaytest::EnemyParts Creature(bool flying = false, bool attacker = false) {
        auto parts = Enemy({.name = flying ? "Pterodactyl" : "Raptor",
                            .mover = game::CreatureMover::None,
                            .health = 300,
                            .willAttack = attacker,
                            .isFlying = flying});
        // The tests fire the "run" and "attack" triggers and look for the "Die" state, so the
        // animator needs the graph that the creature prefab uses.
        parts.animator->SetGraph(game::CreaturePrefab::Animations());
        return parts;
    }
    static SceneObject& Part(const gameplaytest::EnemyParts& parts, const char* name) {
        SceneObject* part = parts.body->FindChild("Model")->FindChild(name);
        EXPECT_NE(part, nullptr) << name;
        return *part;
    }
    static float Degrees(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }
};

TEST_F(CreaturePoses, TheModelIsTheKindsRigOfSharedPartMeshes) {
    struct Case {
        bool flying;
        bool attacker;
        CreatureArt::Kind kind;
    };
    for (const Case c : {Case{false, false, CreatureArt::Kind::Walker}, Case{false, true, CreatureArt::Kind::Attacker},
                         Case{true, false, CreatureArt::Kind::Flyer}}) {
        const auto parts = Creature(c.flying, c.attacker);
        const SceneObject* model = parts.body->FindChild("Model");
        ASSERT_NE(model, nullptr);
        const auto& rig = CreatureArt::Rig(c.kind);
        const auto renderers = model->GetComponentsInChildren<engine::render::MeshRenderer>();
        // The sizes must agree before the loop indexes both lists together. The loop also relies
        // on the renderers being found in the rig's order.
        ASSERT_EQ(renderers.size(), rig.size());
        for (std::size_t i = 0; i < rig.size(); ++i) {
            EXPECT_EQ(renderers[i]->mesh, rig[i].mesh) << "shared, so a kind draws instanced";
            EXPECT_EQ(renderers[i]->material, CreatureArt::Material());
        }
        if (!c.flying) {
            EXPECT_NE(model->FindChild("Head/Jaw"), nullptr) << "the jaw nods with the head";
        }
    }
}

TEST_F(CreaturePoses, WalkingSwingsTheLegsAgainstEachOtherAndRunningSwingsThemFurther) {
    const auto parts = Creature();
    SceneObject& left = Part(parts, "Left Leg");
    SceneObject& right = Part(parts, "Right Leg");
    SceneObject& head = Part(parts, "Head");
    float widest = 0.0f;
    bool headMoved = false;
    // Taken before the first step, so the head bob is measured from the pose the model was built
    // with.
    const Quaternion headAtStart = head.GetTransform().LocalRotation();
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        const Quaternion l = left.GetTransform().LocalRotation();
        const Quaternion r = right.GetTransform().LocalRotation();
        // Mirror images: one leg forward as far as the other is back.
        EXPECT_NEAR(Degrees(l, Quaternion::Identity()), Degrees(r, Quaternion::Identity()), 0.05f);
        // The legs swing in opposition, so the angle between them is about twice the swing of one:
        // 15 degrees forward and 15 back make the 30 that a walk must exceed.
        widest = std::max(widest, Degrees(l, r));
        headMoved = headMoved || Degrees(head.GetTransform().LocalRotation(), headAtStart) > 1.0f;
    }
    EXPECT_GT(widest, 30.0f) << "the legs swing at a walk";
    EXPECT_TRUE(headMoved) << "the head bobs";

    parts.animator->SetTrigger("run");
    float widestRunning = 0.0f;
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        widestRunning = std::max(widestRunning, Degrees(left.GetTransform().LocalRotation(), right.GetTransform().LocalRotation()));
    }
    EXPECT_GT(widestRunning, widest + 10.0f);
}

TEST_F(CreaturePoses, AnAttackLungesForwardAndDeathTopplesTheModel) {
    const auto parts = Creature(false, true);
    SceneObject& model = *parts.body->FindChild("Model");
    SceneObject& jaw = *model.FindChild("Head/Jaw");
    parts.animator->SetTrigger("attack");
    float furthest = 0.0f;
    float widest = 0.0f;
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        furthest = std::max(furthest, model.GetTransform().LocalPosition().z);
        widest = std::max(widest, Degrees(jaw.GetTransform().LocalRotation(), Quaternion::Identity()));
    }
    EXPECT_GT(furthest, 0.3f) << "the lunge";
    EXPECT_GT(widest, 25.0f) << "the roar opens the jaw";
    // Unlike the two maxima above, this reads the pose after the twentieth frame: the jaw has to
    // open past 25 degrees and be nearly closed again within the run.
    EXPECT_LT(Degrees(jaw.GetTransform().LocalRotation(), Quaternion::Identity()), 10.0f) << "the bite shuts it";

    // More than the 300 health the creature starts with, so this one hit kills it.
    parts.response->GetDamage(1000);
    RunFor(1.0);
    ASSERT_TRUE(parts.animator->IsInState("Die"));
    const Vector3 up = model.GetTransform().LocalRotation() * Vector3::Up();
    // The height of the turned up vector is the cosine of the tilt: upright gives 1 and flat on
    // the side gives 0. The tolerance of 0.05 allows about 3 degrees.
    EXPECT_NEAR(up.y, 0.0f, 0.05f) << "on its side";
    EXPECT_GT(model.GetTransform().LocalPosition().y, 0.1f) << "lying on its girth, not in the ground";
}

TEST_F(CreaturePoses, AFlyerBeatsItsWingsAndFoldsThemWhenItDies) {
    const auto parts = Creature(true);
    SceneObject& left = Part(parts, "Left Wing");
    SceneObject& right = Part(parts, "Right Wing");
    // The tip is a unit vector whose height lies between -1 and 1, so starting from the opposite
    // ends lets the first frame replace both values.
    float highest = -1.0f;
    float lowest = 1.0f;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        // The wing's tip direction, from the shoulder outwards.
        const Vector3 tip = left.GetTransform().LocalRotation() * Vector3::Left();
        highest = std::max(highest, tip.y);
        lowest = std::min(lowest, tip.y);
        // The right wing extends the other way, so its tip starts from Right. With mirrored
        // rotations both tips then have the same height.
        const Vector3 other = right.GetTransform().LocalRotation() * Vector3::Right();
        EXPECT_NEAR(tip.y, other.y, 1e-4f) << "both wings beat together";
    }
    EXPECT_GT(highest - lowest, 0.5f) << "the wings beat";
    parts.response->GetDamage(1000);
    RunFor(1.0);
    // The height is the sine of the wing's angle, so -0.6 means that the tip points at least 37
    // degrees below the horizontal.
    EXPECT_LT((left.GetTransform().LocalRotation() * Vector3::Left()).y, -0.6f) << "folded down";
}

TEST_F(CreaturePoses, AHitFlashesTheModelRedForAMoment) {
    const auto parts = Creature();
    Step(2);
    auto* pose = parts.body->GetComponent<CreaturePose>();
    ASSERT_NE(pose, nullptr);
    const auto* torso = Part(parts, "Torso").GetComponent<engine::render::MeshRenderer>();
    EXPECT_EQ(torso->material, CreatureArt::Material());
    // Ten of 300 health leaves the creature alive, so the flash is seen apart from the death pose.
    parts.response->GetDamage(10);
    Step();
    EXPECT_TRUE(pose->Flashing());
    for (const auto* renderer : parts.body->FindChild("Model")->GetComponentsInChildren<engine::render::MeshRenderer>()) {
        EXPECT_EQ(renderer->material, CreatureArt::HitMaterial()) << renderer->GetSceneObject().Name();
    }
    // The extra tenth of a second carries the run past the end of the flash, whatever frame it
    // falls in.
    RunFor(static_cast<double>(CreaturePose::kHitFlashSeconds) + 0.1);
    EXPECT_FALSE(pose->Flashing());
    EXPECT_EQ(torso->material, CreatureArt::Material());
}

}  // namespace
