/*
 * Puts a fire button, a player with an aiming camera and various targets into a scene, and checks
 * when the aim ray presses or releases the button. A press needs a collider on layer 9 that
 * belongs to an object with both the marker and the AI tag. Another layer makes the ray let go,
 * but just of a press it made itself; in the remaining cases the button stays as it was. The whole
 * behaviour hangs on a preference that the ray reads again at intervals, so the tests must run the
 * clock past a read before they expect a change.
 */
#include "platform/shooter/AimRay.h"

#include <gtest/gtest.h>

#include "platform/engine/core/PointerEvent.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/PersistentTouchButton.h"
#include "platform/shooter/ShooterTargetMarker.h"
#include "tests/platform/shooter/WeaponsScene.h"

namespace {

using engine::SceneObject;
using shooter::AimRay;
using shooter::PersistentTouchButton;

class AutoFire : public shootertest::WeaponsScene {
protected:
    // The preference and the tagged button are in place before the AimRay is added, so its first
    // read already finds the value 1.
    void SetUp() override {
        engine.Prefs().SetInt("AutoFire", 1);
        SceneObject& buttonObject = engine.CreateObject("FireButton");
        buttonObject.SetTag("FireButton");
        buttonObject.AddComponent<engine::RectTransform>();
        button = &buttonObject.AddComponent<PersistentTouchButton>();
        // The player: a body around the camera that the ray must look through.
        SceneObject& player = AddBox("Player", {0, 0, 0}, {1, 2, 1});
        SceneObject& camera = player.CreateChild("Camera");
        aim = &camera.AddComponent<AimRay>();
    }

    // A target 10 m ahead: a root with a layer and a tag, its collider on a child.
    SceneObject& AddTarget(int layer, const char* rootTag, bool marker) {
        SceneObject& root = engine.CreateObject("Target");
        root.GetTransform().SetPosition({0, 0, 10});
        root.SetTag(rootTag);
        if (marker) {
            root.AddComponent<shooter::ShooterTargetMarker>();
        }
        SceneObject& body = AddBox("Body", {0, 0, 10}, {2, 2, 2}, &root);
        // The layer goes on the child that has the collider, while the tag and the marker sit on
        // the root. A hit therefore has to be judged by looking at two objects.
        body.SetLayer(layer);
        return root;
    }

    // A creature as a level lays it out: inside its level's enemy group, the marker and the
    // tag on the creature, the collider on its body below.
    SceneObject& AddCreatureInGroup() {
        // The group has neither tag nor marker, so a lookup that went straight to the top of the
        // hierarchy would miss the creature. The group is what is returned, so that destroying it
        // takes the whole tree away.
        SceneObject& group = engine.CreateObject("Level 7 Enemies");
        SceneObject& creature = group.CreateChild("Raptor 1");
        creature.SetTag("AI");
        creature.AddComponent<shooter::ShooterTargetMarker>();
        SceneObject& body = AddBox("Body", {0, 0, 10}, {2, 2, 2}, &creature);
        body.SetTag("AI");
        body.SetLayer(9);
        return group;
    }

    // Presses through a pointer event instead of Press(), so that the button is held by a finger
    // and not by code.
    void FingerDown() {
        engine::PointerEvent finger;
        finger.pointerId = 3;
        button->OnPointerDown(finger);
    }

    PersistentTouchButton* button = nullptr;
    AimRay* aim = nullptr;
};

// Each row first gives the button a holder, then shows the ray a target and checks the state after
// two frames. The three wall rows that start pressed differ in the holder alone: the ray's own
// press ends, while the finger's and the code's presses stay.
TEST_F(AutoFire, PressesOnTargetsAndReleasesOnlyItsOwnPressOnOtherLayers) {
    enum Target { kNothing, kMarkedEnemy, kCreatureInGroup, kOtherLayer, kUnmarked, kUntaggedRoot };
    // Who holds the button when the ray meets the case's target.
    enum Holder { kNobody, kAimRay, kCode, kFinger };
    struct Case {
        const char* name;
        Target target;
        Holder holder;
        bool pressedAfter;
    };
    const Case cases[] = {
        {"marked AI root on layer 9", kMarkedEnemy, kNobody, true},
        {"a creature inside its level's group", kCreatureInGroup, kNobody, true},
        {"a wall after the ray's own press", kOtherLayer, kAimRay, false},
        {"a wall while a finger holds fire", kOtherLayer, kFinger, true},
        {"a wall while something else pressed", kOtherLayer, kCode, true},
        {"a wall, released", kOtherLayer, kNobody, false},
        {"nothing ahead, pressed", kNothing, kCode, true},
        {"nothing ahead, released", kNothing, kNobody, false},
        {"layer 9 AI root without the marker", kUnmarked, kCode, true},
        {"layer 9 AI root without the marker, released", kUnmarked, kNobody, false},
        {"layer 9 marked root without the tag", kUntaggedRoot, kNobody, false},
        {"layer 9 marked root without the tag, pressed", kUntaggedRoot, kCode, true},
    };
    RunFor(0.2);  // the setting has been read
    ASSERT_TRUE(aim->AutoFireOn());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the last row left pressed, while nothing is ahead that could make the
        // ray press again.
        button->Release();
        Frames(1);
        switch (c.holder) {
            case kNobody:
                break;
            // The ray's own press cannot be faked with Press(), so a real enemy provokes it. That
            // enemy must be gone before the wall appears, because both are placed at the same
            // spot.
            case kAimRay: {
                SceneObject& enemy = AddTarget(9, "AI", true);
                Frames(2);
                ASSERT_TRUE(button->IsPressed());
                engine.Destroy(enemy);
                Frames(1);
                break;
            }
            case kCode:
                button->Press();
                break;
            case kFinger:
                FingerDown();
                break;
        }
        SceneObject* target = nullptr;
        switch (c.target) {
            case kNothing:
                break;
            case kMarkedEnemy:
                target = &AddTarget(9, "AI", true);
                break;
            case kCreatureInGroup:
                target = &AddCreatureInGroup();
                break;
            case kOtherLayer:
                // The wall carries the tag and the marker of a real enemy, so layer 0 is the one
                // thing that sets it apart.
                target = &AddTarget(0, "AI", true);
                break;
            case kUnmarked:
                target = &AddTarget(9, "AI", false);
                break;
            case kUntaggedRoot:
                target = &AddTarget(9, "Untagged", true);
                break;
        }
        Frames(2);
        EXPECT_EQ(button->IsPressed(), c.pressedAfter);
        if (target != nullptr) {
            // Without this the targets would pile up 10 m ahead and the next row would meet the
            // old one.
            engine.Destroy(*target);
            Frames(1);
        }
    }
}

TEST_F(AutoFire, ReadsTheSettingATenthOfASecondAfterItStartsAndThenEveryTwoSeconds) {
    AddTarget(9, "AI", true);
    RunFor(0.08);
    EXPECT_FALSE(aim->AutoFireOn()) << "not read yet";
    EXPECT_FALSE(button->IsPressed());
    RunFor(0.05);  // 0.13 s
    EXPECT_TRUE(aim->AutoFireOn());
    EXPECT_TRUE(button->IsPressed());

    engine.Prefs().SetInt("AutoFire", 0);
    button->Release();
    RunFor(1.9);  // 2.03 s: the second read is due at 2.1 s
    EXPECT_TRUE(aim->AutoFireOn()) << "the change waits for the next read";
    RunFor(0.1);  // 2.13 s
    EXPECT_FALSE(aim->AutoFireOn());
    // Auto fire stayed on until the read at 2.1 s with the target still ahead, so the ray may have
    // pressed again after the first release. From here on a press would have to come from a ray
    // that should be off.
    button->Release();
    RunFor(0.5);
    EXPECT_FALSE(button->IsPressed()) << "no ray while it is off";

    engine.Prefs().SetInt("AutoFire", 2);  // only 1 means on
    RunFor(2.0);                           // past the read at 4.1 s
    EXPECT_FALSE(aim->AutoFireOn());
    engine.Prefs().SetInt("AutoFire", 1);
    RunFor(2.0);  // past the read at 6.1 s
    EXPECT_TRUE(aim->AutoFireOn());
    EXPECT_TRUE(button->IsPressed());
}

}  // namespace
