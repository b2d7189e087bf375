/*
 * Drives the first-person controller through the running engine: tests feed keys, pointers and
 * mouse motion to the input service, step frames, then read back position, yaw, pitch, stick state
 * and the weapon manager's trigger and aim. The fixture shares one engine, its screen and input,
 * and pointers to the player under test, which stay null until a test builds a player. Input takes
 * effect only as frames run, so the usual order is to set up the scene, spawn, feed, step and
 * check. Expected values come mostly from the controller's own fields, so retuning its speed or
 * look pace leaves those checks valid.
 */
#include "platform/shooter/FirstPersonController.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "WeaponsScene.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/Bullet.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/PauseMenu.h"
#include "platform/shooter/PlayerCamera.h"
#include "platform/shooter/PlayerHealth.h"
#include "platform/shooter/PlayerPrefab.h"
#include "platform/shooter/WeaponManager.h"

namespace shootertest {
namespace {

using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;
using shooter::FirstPersonController;

// A 40 metre floor with its top at y = 0, a 1920x1080 screen, and the prefab's player at the
// origin looking down +z.
class ControllerTest : public WeaponsScene {
protected:
    // The screen size is part of the expected results: the halves meet at x = 960, which puts the
    // presses at x = 300 on the left and those at x = 1500 on the right, and the height sets the
    // stick's reach in pixels.
    void SetUp() override {
        screen.SetSize(1920, 1080);
        AddBox("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    }

    // Not called from SetUp, so a test can first set the time scale, store preferences or add
    // walls. A second call only repoints `player` and `controller`; the earlier player stays in
    // the scene unless the test destroys it.
    engine::SceneObject& SpawnPlayer(Vector3 at = {}) {
        player = &shooter::PlayerPrefab::Build(engine.Scenes().ActiveScene(), at);
        controller = player->GetComponent<FirstPersonController>();
        return *player;
    }
    Vector3 Position() const { return player->GetTransform().Position(); }
    // Pitch shows only here: the body turns with the yaw and stays upright, while the camera child
    // also tilts.
    Vector3 CameraForward() const {
        return player->FindChild("MainCamera")->GetTransform().Forward();
    }
    // A finger goes down at `from`, moves by `by` over a few frames, and stays down.
    void Drag(int finger, Vector2 from, Vector2 by) {
        // The press gets a frame of its own, so the controller sees where the finger landed before
        // it moves.
        input.FeedPointerDown(finger, from);
        Frames(1);
        for (int step = 1; step <= 4; ++step) {
            // Pointer positions are absolute, not steps: for `by` = 100 pixels the four moves
            // stand 25, 50, 75 and 100 from the start, so the whole drag adds up to `by`. The
            // finger is never lifted here; a test that wants it up feeds that itself.
            input.FeedPointerMove(finger, from + by * (static_cast<float>(step) / 4.0f));
            Frames(1);
        }
    }

    // `engine` is both an inherited member and a namespace. Before `::` the language looks up only
    // namespaces, types and templates, so both uses work on one line. The base class is built
    // first, so the engine exists when these references are bound.
    engine::Screen& screen = engine.Service<engine::Screen>();
    engine::Input& input = engine.Service<engine::Input>();
    // These two point into the scene and own nothing; they dangle once the player is destroyed,
    // until the next spawn.
    engine::SceneObject* player = nullptr;
    FirstPersonController* controller = nullptr;
};

struct WalkCase {
    const char* name;
    float timeScale;
};

class ControllerWalkTest : public ControllerTest, public ::testing::WithParamInterface<WalkCase> {};

// Distance is measured against the engine's game clock and not the frame count: at scale 0.5 the
// same 30 frames give half the game time and must give half the distance.
TEST_P(ControllerWalkTest, ForwardCoversItsSpeedInGameTime) {
    engine.GetTime().SetTimeScale(GetParam().timeScale);
    SpawnPlayer();
    // Lets the freshly built player settle before its start position is taken.
    Frames(2);
    const Vector3 start = Position();
    const double startTime = engine.GetTime().GameTime();
    input.FeedKeyDown(KeyCode::W);
    Frames(30);
    const float gameSeconds = static_cast<float>(engine.GetTime().GameTime() - startTime);
    const Vector3 moved = Position() - start;
    // The key goes down in the first of the frames: every one of them walks.
    EXPECT_NEAR(moved.z, controller->walkSpeed * gameSeconds, 1.0e-3f);
    EXPECT_NEAR(moved.x, 0.0f, 1.0e-4f);
    EXPECT_NEAR(moved.y, 0.0f, 1.0e-3f) << "it stays on the floor";
    // With the clock stopped the expected distance is 0, and the tolerances above would still
    // accept a tiny creep; here the whole vector has to compare equal to zero.
    if (GetParam().timeScale == 0.0f) {
        EXPECT_EQ(moved, Vector3::Zero());
    }
}

// The lambda turns each case's name into the test's suffix, so names must be unique and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(TimeScales, ControllerWalkTest,
                         ::testing::Values(WalkCase{"Normal", 1.0f}, WalkCase{"Slow", 0.5f},
                                           WalkCase{"Stopped", 0.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ControllerTest, AWallStopsItAndItSlidesAlongAWallItWalksIntoAtAnAngle) {
    // The wall's near face is at z = 3.
    AddBox("Wall", {0.0f, 1.5f, 3.25f}, {20.0f, 3.0f, 0.5f});
    SpawnPlayer();
    input.FeedKeyDown(KeyCode::W);
    // The ledge test below counts three metres for 0.75 seconds, so three seconds would cover
    // twelve: the player has long been pressing against the wall when it is checked.
    RunFor(3.0);
    EXPECT_LE(Position().z, 3.0f - controller->radius);
    EXPECT_GT(Position().z, 3.0f - controller->radius - 0.05f) << "it walks right up to it";

    // Turned 45 degrees towards the wall, it keeps walking sideways along it.
    controller->SetLook(45.0f, 0.0f);
    const float x = Position().x;
    // W is still down. At 45 degrees about 0.7 of the walking speed points along the wall, some
    // 2.8 metres in this second, so the one metre asked for below leaves room for losses. The wall
    // reaches to x = 10, too far to walk past its end.
    RunFor(1.0);
    EXPECT_LE(Position().z, 3.0f - controller->radius);
    EXPECT_GT(Position().x - x, 1.0f);
}

TEST_F(ControllerTest, ItFallsOntoTheFloorAndStepsUpALowLedgeButNotAHighOne) {
    AddBox("Step", {0.0f, 0.15f, 4.0f}, {4.0f, 0.3f, 4.0f});  // top at 0.3, z 2..6
    AddBox("Ledge", {0.0f, 0.5f, 7.0f}, {4.0f, 1.0f, 2.0f});  // top at 1.0, from z = 6
    SpawnPlayer({0.0f, 3.0f, 0.0f});
    // The fall has to be over before W goes down, because the timed walk below counts its metres
    // from z = 0.
    RunFor(1.5);
    // The world's rays carry a collision margin of a fraction of a millimetre.
    EXPECT_NEAR(Position().y, 0.0f, 1.0e-3f);
    EXPECT_TRUE(controller->IsGrounded());

    input.FeedKeyDown(KeyCode::W);
    RunFor(0.75);  // three metres: on the step
    EXPECT_NEAR(Position().y, 0.3f, 1.0e-3f);
    // Another two seconds would carry the player some eight metres on, well beyond the ledge's
    // face at z = 6. From the step the ledge rises 0.7 metres, against the 0.3 it has just
    // climbed.
    RunFor(2.0);
    EXPECT_NEAR(Position().y, 0.3f, 1.0e-3f);
    EXPECT_LE(Position().z, 6.0f - controller->radius) << "the ledge is a wall";
}

TEST_F(ControllerTest, ALookDragOnTheRightHalfTurnsYawAndClampedPitch) {
    SpawnPlayer();
    const float perPixel = controller->lookDegreesPerPixel;
    // 100 pixels right, and far more upwards than the clamp allows.
    Drag(1, {1500.0f, 300.0f}, {100.0f, 1000.0f});
    EXPECT_NEAR(controller->Yaw(), 100.0f * perPixel, 1.0e-3f);
    // Negative pitch looks up, so the upward drag ends at the minimum and the downward one at the
    // maximum.
    EXPECT_FLOAT_EQ(controller->Pitch(), controller->minPitch);
    // A camera tilted up by p degrees has a forward y of sin p, so a value above sin 79, about
    // 0.98, proves that the clamped pitch really reached the camera and not just the controller's
    // number.
    EXPECT_GT(CameraForward().y, std::sin(79.0f * engine::kRadiansPerDegree)) << "looking up";
    EXPECT_GT(player->GetTransform().Forward().x, 0.0f) << "the body turned right";
    EXPECT_NEAR(player->GetTransform().Forward().y, 0.0f, 1.0e-5f) << "the body stays upright";

    // The drag left the finger at (1600, 1300). Keeping x the same makes this a purely vertical
    // move of 4300 pixels, enough to cross from one clamp to the other in a single frame.
    input.FeedPointerMove(1, {1600.0f, -3000.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(controller->Pitch(), controller->maxPitch);
    EXPECT_LT(CameraForward().y, -std::sin(79.0f * engine::kRadiansPerDegree)) << "looking down";
    EXPECT_EQ(Position(), Vector3::Zero()) << "looking does not walk";
}

TEST_F(ControllerTest, TheStoredLookSettingsSetThePaceAndTheUpAndDownOfADrag) {
    struct Case {
        const char* name;
        // Empty means that the key is absent from the store, which is a different case from a
        // stored 1.0.
        std::optional<float> sensitivity;
        bool invert;
        float pace;  // share of the framework's own pace
    };
    const Case cases[] = {
        {"nothing stored: the own pace", std::nullopt, false, 1.0f},
        {"twice as fast", 2.0f, false, 2.0f},
        {"half as fast, inverted", 0.5f, true, 0.5f},
        {"beyond the slider's end: kept at its end", 10.0f, false, FirstPersonController::kMaxLookSensitivity},
        {"not a number: the own pace", std::numeric_limits<float>::quiet_NaN(), false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store belongs to the engine and outlives each round's player, so a value from the
        // round before would leak into a case that expects none. The preferences are written
        // before the spawn, so the new controller starts with them in place.
        engine.Prefs().DeleteKey("LookSensitivity");
        if (c.sensitivity) {
            engine.Prefs().SetFloat("LookSensitivity", *c.sensitivity);
        }
        engine.Prefs().SetInt("InvertLook", c.invert ? 1 : 0);
        SpawnPlayer();
        Frames(1);
        const float perPixel = controller->lookDegreesPerPixel * c.pace;
        // 50 pixels right and 40 up.
        Drag(1, {1500.0f, 300.0f}, {50.0f, 40.0f});
        // For the inverted case at half pace, 50 pixels right give 25 times lookDegreesPerPixel of
        // yaw, and 40 pixels up give plus 20 times it of pitch, where the uninverted sign would be
        // minus.
        EXPECT_NEAR(controller->Yaw(), 50.0f * perPixel, 1.0e-3f);
        EXPECT_NEAR(controller->Pitch(), (c.invert ? 40.0f : -40.0f) * perPixel, 1.0e-3f)
            << (c.invert ? "dragging up looks down" : "dragging up looks up");
        // Lifts the finger and removes the player before the next round, which presses with the
        // same finger and builds a player of its own.
        input.FeedPointerUp(1, {1550.0f, 340.0f});
        Frames(1);
        engine.Destroy(*player);
        Frames(1);
    }
}

TEST_F(ControllerTest, AFingerOnTheLeftHalfIsAMoveStickWithItsBaseWhereItLanded) {
    SpawnPlayer();
    // The stick's radius is stored as a share of the screen's height, hence the 1080.
    const float radiusPixels = controller->stickRadius * 1080.0f;
    const Vector2 landed{300.0f, 300.0f};
    input.FeedPointerDown(1, landed);
    Frames(1);
    FirstPersonController::MoveStick stick = controller->Stick();
    ASSERT_TRUE(stick.held) << "the stick shows as the thumb lands";
    EXPECT_EQ(stick.base, landed);
    EXPECT_EQ(stick.knob, landed);
    EXPECT_FLOAT_EQ(stick.radius, radiusPixels);

    // Half its reach up: the knob under the thumb; twice its reach to the right: the knob on
    // the ring, full speed, sideways.
    input.FeedPointerMove(1, landed + Vector2{0.0f, 0.5f * radiusPixels});
    Frames(1);
    EXPECT_EQ(controller->Stick().knob, landed + Vector2(0.0f, 0.5f * radiusPixels));
    EXPECT_FLOAT_EQ(controller->MoveInput().y, 0.5f);
    // Finger 1 is already down, and Drag presses it again at the same point, so the expected base
    // is `landed` whichever press the stick counts from.
    Drag(1, landed, {2.0f * radiusPixels, 0.0f});
    stick = controller->Stick();
    EXPECT_EQ(stick.base, landed) << "the base stays where the thumb landed";
    EXPECT_NEAR(stick.knob.x, landed.x + radiusPixels, 1.0e-3f);
    EXPECT_NEAR(stick.knob.y, landed.y, 1.0e-3f);
    EXPECT_FLOAT_EQ(controller->MoveInput().x, 1.0f);
    EXPECT_FLOAT_EQ(controller->MoveInput().y, 0.0f);
    // Taken only now because the player has already been walking during the frames above.
    const Vector3 start = Position();
    Frames(30);
    // Twice the reach still gives plain walking speed: input is capped at 1 just as the knob is
    // held on the ring.
    EXPECT_NEAR(Position().x - start.x, controller->walkSpeed * 30.0f * kFrame, 1.0e-3f);
    EXPECT_FLOAT_EQ(controller->Yaw(), 0.0f) << "the stick does not look";

    input.FeedPointerUp(1, landed);
    Frames(1);
    EXPECT_FALSE(controller->Stick().held) << "lifting the thumb hides the stick";
    const Vector3 stopped = Position();
    Frames(10);
    EXPECT_EQ(Position(), stopped) << "lifting the finger stops the player";
}

// Only a finger landing on the left half works the stick: the look's finger and the mouse
// (which turns the view on either half) show none and walk nowhere.
struct NoStickCase {
    const char* name;
    // Either a finger's number or the input's mouse pointer constant; the controller has to tell
    // the two apart on the left half.
    int pointer;
    Vector2 at;
};

class ControllerNoStickTest : public ControllerTest, public ::testing::WithParamInterface<NoStickCase> {};

TEST_P(ControllerNoStickTest, ShowsNoStickAndDoesNotWalk) {
    SpawnPlayer();
    Drag(GetParam().pointer, GetParam().at, {200.0f, 0.0f});
    EXPECT_FALSE(controller->Stick().held);
    EXPECT_EQ(controller->MoveInput(), Vector2{});
    Frames(10);
    // Height is left out on purpose: only travel across the floor would count as walking.
    EXPECT_NEAR(std::hypot(Position().x, Position().z), 0.0f, 1.0e-5f) << "it walks nowhere";
    EXPECT_NEAR(controller->Yaw(), 200.0f * controller->lookDegreesPerPixel, 1.0e-3f) << "it looks";
}

INSTANTIATE_TEST_SUITE_P(
    Pointers, ControllerNoStickTest,
    ::testing::Values(NoStickCase{"FingerOnTheRightHalf", 1, {1500.0f, 300.0f}},
                      NoStickCase{"MouseOnTheLeftHalf", engine::Input::kMousePointer, {300.0f, 300.0f}},
                      NoStickCase{"MouseOnTheRightHalf", engine::Input::kMousePointer, {1500.0f, 300.0f}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ControllerTest, ThePauseHidesAHeldStickUntilPlayGoesOn) {
    SpawnPlayer();
    auto& menu = engine.CreateObject("Pause").AddComponent<shooter::PauseMenu>();
    // The controller learns of a pause through this field, so it is set before the menu is
    // toggled.
    controller->pauseMenu = menu;
    input.FeedPointerDown(1, {300.0f, 300.0f});
    Frames(1);
    ASSERT_TRUE(controller->Stick().held);
    menu.Toggle();
    Frames(1);
    EXPECT_FALSE(controller->Stick().held);
    menu.Toggle();
    Frames(1);
    EXPECT_TRUE(controller->Stick().held) << "the thumb still holds it";
    // No new press was fed, so the old base must have survived the pause.
    EXPECT_EQ(controller->Stick().base, Vector2(300.0f, 300.0f));
}

enum class Block { Paused, Dead };

class ControllerBlockedTest : public ControllerTest, public ::testing::WithParamInterface<Block> {};

TEST_P(ControllerBlockedTest, InputIsIgnored) {
    SpawnPlayer();
    Frames(1);
    if (GetParam() == Block::Paused) {
        auto& menu = engine.CreateObject("Pause").AddComponent<shooter::PauseMenu>();
        controller->pauseMenu = menu;
        menu.Toggle();
        ASSERT_TRUE(menu.IsPaused());
    } else {
        // The damage has to exceed the health of the prefab's player, or this case would test a
        // living one.
        player->GetComponent<shooter::PlayerHealth>()->ApplyDamage(500.0f, Vector3::Forward(), {});
    }
    // Checked with no frame in between: both a pause and a death must close the input at once, not
    // at the next update.
    EXPECT_FALSE(controller->AcceptsInput());
    input.FeedKeyDown(KeyCode::W);
    input.FeedKeyDown(KeyCode::Space);
    // Together with the two keys this offers a walk, a shot and a look at once, and the drag's
    // five frames give each of them time to show.
    Drag(1, {1500.0f, 300.0f}, {200.0f, 0.0f});
    EXPECT_EQ(Position(), Vector3::Zero());
    EXPECT_FLOAT_EQ(controller->Yaw(), 0.0f);
    EXPECT_FALSE(player->GetComponent<shooter::WeaponManager>()->TriggerHeld());
}

INSTANTIATE_TEST_SUITE_P(Blocks, ControllerBlockedTest,
                         ::testing::Values(Block::Paused, Block::Dead), [](const auto& param) {
                             return std::string(param.param == Block::Paused ? "Paused" : "Dead");
                         });

TEST_F(ControllerTest, AimingNarrowsTheCamerasFieldOfViewAndSpaceHoldsTheTrigger) {
    SpawnPlayer();
    auto* lens = player->FindChild("MainCamera")->GetComponent<shooter::PlayerCamera>();
    auto* weapons = player->GetComponent<shooter::WeaponManager>();
    ASSERT_NE(lens, nullptr);
    Frames(1);
    EXPECT_FLOAT_EQ(lens->fieldOfView, lens->baseFieldOfView);

    input.FeedKeyDown(KeyCode::Q);
    input.FeedKeyDown(KeyCode::Space);
    Frames(1);
    EXPECT_TRUE(weapons->IsAiming());
    EXPECT_TRUE(weapons->TriggerHeld());
    EXPECT_FLOAT_EQ(lens->fieldOfView, weapons->FieldOfView(lens->baseFieldOfView));
    // The equality above would also hold if the weapon returned the base angle unchanged, so the
    // narrowing is checked separately.
    EXPECT_LT(lens->fieldOfView, lens->baseFieldOfView);

    input.FeedKeyUp(KeyCode::Q);
    input.FeedKeyUp(KeyCode::Space);
    Frames(1);
    EXPECT_FALSE(weapons->TriggerHeld());
    // One frame after the release the angle is fully back; a zoom that eases over time would fail
    // here.
    EXPECT_FLOAT_EQ(lens->fieldOfView, lens->baseFieldOfView);
}

// The desktop's way of playing: the controller asks for the cursor locked while the player
// can play and the middle of the screen is free; locked, the mouse looks, its left button
// fires and its right button aims.
TEST_F(ControllerTest, WithTheCursorLockedTheMouseLooksFiresAndAimsUntilPauseOrAPanelFreesIt) {
    SpawnPlayer();
    auto& menu = engine.CreateObject("Pause").AddComponent<shooter::PauseMenu>();
    controller->pauseMenu = menu;
    auto* weapons = player->GetComponent<shooter::WeaponManager>();
    Frames(1);
    ASSERT_TRUE(input.CursorLocked());

    // Motion is a relative movement, unlike the absolute positions fed for fingers.
    input.FeedMouseMotion({50.0f, 0.0f});
    input.FeedMouseButtonDown(engine::MouseButton::Left);
    input.FeedMouseButtonDown(engine::MouseButton::Right);
    Frames(1);
    EXPECT_NEAR(controller->Yaw(), 50.0f * controller->lookDegreesPerPixel, 1.0e-3f);
    EXPECT_TRUE(weapons->TriggerHeld());
    EXPECT_TRUE(weapons->IsAiming());

    // Esc pauses: the cursor is free and the buttons do nothing.
    input.FeedKeyDown(KeyCode::Escape);
    // One frame for the menu to see the key and one for the controller to see the pause, whichever
    // of them updates first.
    Frames(2);
    ASSERT_TRUE(menu.IsPaused());
    EXPECT_FALSE(input.CursorLocked());
    // No button release was fed, so the trigger must drop because of the pause while the button is
    // still down.
    EXPECT_FALSE(weapons->TriggerHeld());
    menu.Toggle();
    Frames(1);
    EXPECT_TRUE(input.CursorLocked());

    // A panel over the middle of the screen (the revive offer) needs the pointer.
    engine::SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& blocker = canvas.CreateChild("Blocker");
    // Far larger than the 1920x1080 screen, so it covers the middle.
    blocker.AddComponent<engine::RectTransform>(
        [](engine::RectTransform& r) { r.SetSizeDelta({4000, 4000}); });
    blocker.AddComponent<engine::Image>();
    Frames(1);
    EXPECT_FALSE(input.CursorLocked());
    blocker.SetActive(false);
    Frames(1);
    EXPECT_TRUE(input.CursorLocked());

    // Unlocked, mouse motion alone never turns the view (a menu's cursor moving about).
    const float yaw = controller->Yaw();
    // Switching the object off must release the cursor directly; no frame runs before the check.
    controller->GetSceneObject().SetActive(false);
    EXPECT_FALSE(input.CursorLocked()) << "a controller that goes frees the cursor";
    controller->GetSceneObject().SetActive(true);
    input.SetCursorLocked(false);
    // Play was on, so this toggle pauses it. Otherwise the controller would ask for the lock again
    // in the next frame, and the motion below would rightly turn the view.
    menu.Toggle();
    Frames(1);
    input.FeedMouseMotion({80.0f, 0.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(controller->Yaw(), yaw);
}

TEST_F(ControllerTest, AFingerOnAnotherButtonDoesNotLookButTheFireButtonsFingerDoes) {
    SpawnPlayer();
    engine::SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // The tag doubles as the object's name. The two buttons built here differ only in that and in
    // their place, so the opposite results below come from which button was pressed.
    auto addButton = [&canvas](const char* tag, Vector2 at) -> engine::RectTransform& {
        engine::SceneObject& button = canvas.CreateChild(tag);
        button.SetTag(tag);
        auto& rect = button.AddComponent<engine::RectTransform>([at](engine::RectTransform& r) {
            r.SetSizeDelta({200, 200});
            r.SetAnchoredPosition(at);
        });
        button.AddComponent<engine::Image>();
        return rect;
    };
    engine::RectTransform& gunButton = addButton("GunButton", {600, 300});
    engine::RectTransform& fireButton = addButton("FireButton", {600, -300});

    // Tapping a gun button on the right half and sliding off it must not swing the view.
    Drag(1, gunButton.AnchoredToScreenPosition(gunButton.AnchoredPosition()), {-150.0f, 0.0f});
    EXPECT_FLOAT_EQ(controller->Yaw(), 0.0f);
    input.FeedPointerUp(1, {0.0f, 0.0f});
    Frames(1);

    // The thumb on the fire button keeps aiming while it fires.
    Drag(2, fireButton.AnchoredToScreenPosition(fireButton.AnchoredPosition()), {-150.0f, 0.0f});
    EXPECT_NEAR(controller->Yaw(), -150.0f * controller->lookDegreesPerPixel, 1.0e-3f);
}

TEST_F(ControllerTest, TheMatchsDefaultPlayerShootsAndSeesThroughItsCameraChild) {
    // Built by the match's own factory and not by SpawnPlayer, so both fixture pointers are set by
    // hand.
    player = &shooter::MatchManager::DefaultPlayer(engine.Scenes().ActiveScene(), {},
                                                   engine::Quaternion::Identity());
    controller = player->GetComponent<FirstPersonController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(player->Tag(), "Player");
    engine::SceneObject* camera = engine.FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->Parent(), player);
    EXPECT_EQ(camera->Name(), "MainCamera");

    // A target at eye height five metres ahead, and a lower one off to the left: only shots
    // that leave the camera and follow its yaw and pitch reach both.
    const float down = 0.9f;  // the lower target's centre stands 0.7 m above the floor
    auto& eyeLevel =
        AddBox("Eye level", {0.0f, 1.6f, 5.0f}, {0.6f, 0.6f, 0.2f}).AddComponent<FakeDamageable>();
    auto& lowered = AddBox("Lowered", {-2.0f, 1.6f - down, 5.0f}, {0.6f, 0.6f, 0.2f})
                        .AddComponent<FakeDamageable>();
    auto* weapons = player->GetComponent<shooter::WeaponManager>();
    weapons->SetAiming(true);
    RunFor(1.0);  // the gun is drawn

    // Fire gives an empty result while the gun cannot shoot, so this retries for up to 60 frames
    // and stops at the first real outcome. That makes it one shot per call, which the hit counts
    // of exactly 1 rely on; if no shot comes, the empty result fails the comparison.
    auto fire = [&] {
        std::optional<shooter::BulletOutcome> outcome;
        for (int frame = 0; frame < 60 && !outcome; ++frame) {
            outcome = weapons->Fire();
            Frames(1);
        }
        return outcome;
    };
    EXPECT_EQ(fire(), shooter::BulletOutcome::Damageable);
    EXPECT_EQ(eyeLevel.hits.size(), 1u);

    // From the eye at 1.6 metres to the target this is (-2, -0.9, 5), with a length over the floor
    // of about 5.39.
    const Vector3 toLowered = Vector3{-2.0f, 1.6f - down, 5.0f} - Vector3{0.0f, 1.6f, 0.0f};
    const float flat = std::sqrt(toLowered.x * toLowered.x + toLowered.z * toLowered.z);
    // Yaw is measured from +z towards +x, so atan2(-2, 5) gives about -21.8 degrees, to the left.
    // The height is negated because positive pitch looks down: atan2(0.9, 5.39) gives about 9.5
    // degrees.
    controller->SetLook(std::atan2(toLowered.x, toLowered.z) * engine::kDegreesPerRadian,
                        std::atan2(-toLowered.y, flat) * engine::kDegreesPerRadian);
    EXPECT_EQ(fire(), shooter::BulletOutcome::Damageable);
    EXPECT_EQ(lowered.hits.size(), 1u);
    // Still the single hit from before, so the second shot followed the new view and did not go
    // straight ahead.
    EXPECT_EQ(eyeLevel.hits.size(), 1u);
}

}  // namespace
}  // namespace shootertest
