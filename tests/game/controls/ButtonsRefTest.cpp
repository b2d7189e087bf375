// The fire-button layout editor in a small frame of its own: the preview's drag, the size
// slider, the reset, the panel handle, and the layout a level's fire button takes.

#include "game/controls/ButtonsRef.h"

#include <gtest/gtest.h>

#include "game/controls/DragingAndResizeClass.h"
#include "game/controls/FireButtonValues.h"
#include "game/controls/PanelDragingAndResizeClass.h"
#include "game/scenes/WidgetKit.h"
#include "game/state/FirstStartDefaults.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/shooter/PersistentTouchButton.h"

namespace {

namespace PrefKeys = game::PrefKeys;
namespace Kit = game::WidgetKit;
using engine::Vector2;

constexpr float kFrame = 0.02f;
// Press, moves and release share this id, so the input sees them as one gesture.
constexpr int kFinger = 3;

class ButtonsRefTest : public ::testing::Test {
protected:
    // Both happen before Build, because the fire button takes its layout from the stored values. A
    // test that wants another layout overwrites them between construction and Build.
    ButtonsRefTest() {
        engine.Service<engine::Screen>().SetSize(1920, 1080);
        game::FirstStartDefaults::WriteMainMenuGroup(engine.Prefs());
    }

    // The editor as the main menu scene lays it out, on a canvas scaled like the level's.
    void Build() {
        engine::Scene& scene = engine.Scenes().ActiveScene();
        engine::SceneObject& canvas = Kit::AddCanvas(scene, "ControlsCanvas", 5, Kit::kLevelCanvasMatch);
        engine::SceneObject& editor = canvas.CreateChild("ControlsEditor");
        Kit::Stretch(editor);
        engine::SceneObject& fireObject = editor.CreateChild("FireButton");
        fire = &Kit::PlaceFireButton(fireObject);
        // Added ahead of the touch button: the touch button's default position has to be the
        // stored place, so the layout must be applied before the touch button starts.
        fireObject.AddComponent<game::FireButtonValues>();
        touch = &fireObject.AddComponent<shooter::PersistentTouchButton>();
        size = &Kit::AddSlider(editor, "SizeSlider", {0.0f, 0.0f}, 600.0f, 0.5f, 2.0f);
        engine::SceneObject& previewObject = editor.CreateChild("RefFireButton");
        preview = &Kit::PlaceFireButton(previewObject);
        previewObject.AddComponent<engine::Image>();
        // The layout works on three objects built above, the real button, the preview and the
        // slider, so all of them must exist before it is added.
        layout = &previewObject.AddComponent<game::ButtonsRef>([&](game::ButtonsRef& b) {
            b.FireButton = *fire;
            b.RefFireButton = *preview;
            b.slider = *size;
        });
        previewObject.AddComponent<game::DragingAndResizeClass>();
        // Routes each slider change to the layout, so a plain SetValue in a test goes the same way
        // as a player's slide.
        size->onValueChanged.AddSceneListener([this](float) { layout->DragValuChanged(); });
        // One frame passes before a test looks at anything, so work that the components leave to
        // their first frame is done.
        engine.Step(kFrame);
    }

    // A finger lands on the preview's middle, moves by `by` pixels over a few frames, lifts.
    void Drag(Vector2 by) {
        engine::Input& input = engine.Service<engine::Input>();
        // Read once before the press. The preview moves during the drag, so measuring from its
        // current middle at each step would add the offsets up.
        const Vector2 from = preview->ScreenRect().Center();
        input.FeedPointerDown(kFinger, from);
        engine.Step(kFrame);
        // Quarter steps, each in a frame of its own: a drag by (400, -300) feeds the offsets (100,
        // -75), (200, -150), (300, -225) and then the whole way. The last move already reaches the
        // drop point, so the release adds no movement.
        for (int step = 1; step <= 4; ++step) {
            input.FeedPointerMove(kFinger, from + by * (static_cast<float>(step) / 4.0f));
            engine.Step(kFrame);
        }
        input.FeedPointerUp(kFinger, from + by);
        engine.Step(kFrame);
    }

    engine::PreferenceStore& prefs() { return engine.Prefs(); }

    // Declared ahead of the engine, so it is constructed first and destroyed last and is there for
    // whatever the engine logs in between.
    engine::LogCapture log;
    engine::Engine engine;
    // This pointer and the ones below are null until Build fills them in. They point at components
    // of scene objects, so they must not be used once the engine is gone.
    engine::RectTransform* fire = nullptr;
    engine::RectTransform* preview = nullptr;
    shooter::PersistentTouchButton* touch = nullptr;
    engine::Slider* size = nullptr;
    game::ButtonsRef* layout = nullptr;
};

TEST_F(ButtonsRefTest, TheFirstStartLayoutStandsInTheBottomRightCornerWhollyOnScreen) {
    Build();
    EXPECT_EQ(fire->AnchoredPosition(), (Vector2{-55.0f, 45.0f}));
    EXPECT_EQ(fire->LocalScale().x, 1.0f);
    EXPECT_EQ(preview->AnchoredPosition(), fire->AnchoredPosition());
    EXPECT_FLOAT_EQ(size->Value(), 1.0f);
    const engine::Rect onScreen = fire->ScreenRect();
    EXPECT_GE(onScreen.Min().x, 0.0f);
    EXPECT_GE(onScreen.Min().y, 0.0f);
    EXPECT_LE(onScreen.Max().x, 1920.0f);
    // With the bound above, the right edge has to lie between 1820 and 1920, so a button that is
    // merely somewhere on screen does not pass.
    EXPECT_GT(onScreen.Max().x, 1920.0f - 100.0f) << "in the right-hand corner";
    EXPECT_LT(onScreen.Min().y, 100.0f) << "at the bottom";
    EXPECT_TRUE(log.Lines().empty()) << "opening the editor stores and logs nothing";
}

TEST_F(ButtonsRefTest, ADropMovesTheFireButtonThereLogsAndStoresIt) {
    Build();
    // Drag takes screen pixels while the layout stores anchored canvas units, so the target is
    // converted first. Subtracting the preview's own screen position leaves a pure offset, which
    // holds wherever on the preview the finger lands.
    const Vector2 target = preview->AnchoredToScreenPosition({-120.0f, 80.0f});
    Drag(target - preview->ScreenPosition());
    EXPECT_EQ(log.Count("New pos: (-120.00, 80.00)"), 1u);
    EXPECT_NEAR(fire->AnchoredPosition().x, -120.0f, 1e-3f);
    EXPECT_NEAR(fire->AnchoredPosition().y, 80.0f, 1e-3f);
    EXPECT_NEAR(prefs().GetFloat(PrefKeys::FireButtonX), -120.0f, 1e-3f);
    EXPECT_NEAR(prefs().GetFloat(PrefKeys::FireButtonY), 80.0f, 1e-3f);
    EXPECT_NEAR(touch->DefaultPosition().x, -120.0f, 1e-3f) << "the touch button returns there";
}

TEST_F(ButtonsRefTest, ATapWithoutMovementCommitsTheSamePlaceAgain) {
    Build();
    // A zero offset makes every move repeat the press point. The drop must still commit, and with
    // no change to the position.
    Drag({0.0f, 0.0f});
    EXPECT_EQ(log.Count("New pos: (-55.00, 45.00)"), 1u);
    EXPECT_FLOAT_EQ(prefs().GetFloat(PrefKeys::FireButtonX), -55.0f);
}

TEST_F(ButtonsRefTest, ADropPastTheEdgeIsPushedBackOnScreen) {
    Build();
    Drag({400.0f, -300.0f});  // far past the bottom-right corner
    const engine::Rect onScreen = preview->ScreenRect();
    // It is the button's edges that meet the screen's, not its middle, so the whole button stays
    // visible. Both axes are corrected in the one drop.
    EXPECT_NEAR(onScreen.Max().x, 1920.0f, 0.01f);
    EXPECT_NEAR(onScreen.Min().y, 0.0f, 0.01f);
    // The fire button has to take the corrected place, not the raw drop point.
    EXPECT_EQ(fire->ScreenRect(), onScreen);
    // Starts from the corner where the first drag ended and overshoots the opposite one, which
    // covers the left and top edges.
    Drag({-3000.0f, 2000.0f});
    EXPECT_NEAR(preview->ScreenRect().Min().x, 0.0f, 0.01f);
    EXPECT_NEAR(preview->ScreenRect().Max().y, 1080.0f, 0.01f);
}

TEST_F(ButtonsRefTest, TheSliderResizesPreviewAndFireButtonAtOnceAndTheResetRestoresTheStart) {
    Build();
    // No frame is stepped before the checks, so both buttons and the stored scale have to change
    // within this call. The z scale stays 1.
    size->SetValue(1.5f);
    EXPECT_EQ(preview->LocalScale(), (engine::Vector3{1.5f, 1.5f, 1.0f}));
    EXPECT_EQ(fire->LocalScale(), (engine::Vector3{1.5f, 1.5f, 1.0f}));
    EXPECT_FLOAT_EQ(prefs().GetFloat(PrefKeys::FireButtonScale), 1.5f);
    // Beyond the slider's upper limit of 2, so the stored scale must be the limited value and not
    // 9.
    size->SetValue(9.0f);
    EXPECT_FLOAT_EQ(prefs().GetFloat(PrefKeys::FireButtonScale), 2.0f) << "at most twice";

    // Moves the layout off its start while the scale is still 2, which gives the reset both a
    // position and a size to undo.
    Drag({-300.0f, 200.0f});
    layout->ResetLayout();
    EXPECT_EQ(fire->AnchoredPosition(), (Vector2{-55.0f, 45.0f}));
    EXPECT_EQ(preview->AnchoredPosition(), (Vector2{-55.0f, 45.0f}));
    EXPECT_EQ(fire->LocalScale().x, 1.0f);
    // The slider has to go back as well, or its handle would disagree with the size of the
    // buttons.
    EXPECT_FLOAT_EQ(size->Value(), 1.0f);
    EXPECT_FLOAT_EQ(prefs().GetFloat(PrefKeys::FireButtonX), -55.0f);
    EXPECT_FLOAT_EQ(prefs().GetFloat(PrefKeys::FireButtonY), 45.0f);
    EXPECT_FLOAT_EQ(prefs().GetFloat(PrefKeys::FireButtonScale), 1.0f);
}

TEST_F(ButtonsRefTest, TheLevelsFireButtonTakesTheStoredLayoutAndAMissingOneKeepsTheScenes) {
    // Written before Build so that they replace the defaults stored by the fixture's constructor.
    prefs().SetFloat(PrefKeys::FireButtonX, -120.0f);
    prefs().SetFloat(PrefKeys::FireButtonY, 80.0f);
    prefs().SetFloat(PrefKeys::FireButtonScale, 1.25f);
    Build();
    EXPECT_EQ(fire->AnchoredPosition(), (Vector2{-120.0f, 80.0f}));
    EXPECT_EQ(fire->LocalScale(), (engine::Vector3{1.25f, 1.25f, 1.0f}));
    EXPECT_EQ(touch->DefaultPosition(), (Vector2{-120.0f, 80.0f})) << "applied before it started";

    // A level played before any main menu ran: no stored layout, the scene's own stands.
    for (auto key : {PrefKeys::FireButtonX, PrefKeys::FireButtonY, PrefKeys::FireButtonScale}) {
        // The keys are removed and not set to zero, because the case under test is a layout that
        // was never stored.
        prefs().DeleteKey(key);
    }
    engine::SceneObject& other = engine.CreateObject("Other");
    Kit::PlaceFireButton(other);
    other.AddComponent<game::FireButtonValues>();
    EXPECT_EQ(other.GetComponent<engine::RectTransform>()->AnchoredPosition(), (Vector2{-55.0f, 45.0f}));
    EXPECT_EQ(other.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(ButtonsRefTest, ThePanelHandleMovesThePanelThreeLevelsUpAndStoresNothing) {
    engine::Scene& scene = engine.Scenes().ActiveScene();
    engine::SceneObject& canvas = Kit::AddCanvas(scene, "Canvas", 0, 0.5f);
    engine::SceneObject& panel = canvas.CreateChild("SizePanel");
    engine::RectTransform& rect = Kit::Place(panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 400.0f});
    engine::SceneObject& frame = panel.CreateChild("Frame");
    Kit::Stretch(frame);
    engine::SceneObject& header = frame.CreateChild("Header");
    Kit::Stretch(header);
    engine::SceneObject& handle = header.CreateChild("DragHandle");
    Kit::Place(handle, {0.0f, 1.0f}, {65.0f, -65.0f}, {130.0f, 130.0f});
    handle.AddComponent<engine::Image>();
    // Upwards from the handle come Header, Frame and SizePanel. The panel is found by that depth,
    // so one level more or less here would move a different object.
    handle.AddComponent<game::PanelDrag::DragingAndResizeClass>();
    engine.Step(kFrame);
    // Counted after the first frame, so that keys written during set-up are not put down to the
    // drag.
    const std::size_t keys = prefs().Size();
    engine::Input& input = engine.Service<engine::Input>();
    const Vector2 grab = handle.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    input.FeedPointerDown(kFinger, grab);
    engine.Step(kFrame);
    input.FeedPointerMove(kFinger, grab + Vector2{200.0f, -100.0f});
    engine.Step(kFrame);
    // The panel's middle starts at the screen's, (960, 540), and the finger's offset of (200,
    // -100) takes it to (1160, 440).
    EXPECT_EQ(rect.ScreenPosition(), (Vector2{1160.0f, 440.0f})) << "it follows the finger";
    input.FeedPointerUp(kFinger, grab + Vector2{200.0f, -100.0f});
    engine.Step(kFrame);
    EXPECT_EQ(prefs().Size(), keys);
}

}  // namespace
