// The layout editor of the shipped main menu against the shipped level: a drop in the editor
// puts the level's fire button on the very same screen pixels, on a phone and a tall phone.

#include <gtest/gtest.h>

#include "game/boot/SceneMap.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PrefKeys.h"
#include "platform/adsdk/AdBridge.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

using engine::Vector2;
using game::SceneMap;

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kFinger = 4;

// The parameter is the screen size in pixels, so the whole walk from menu to level runs once for
// each size.
class FireButtonLayout : public ::testing::TestWithParam<Vector2> {
protected:
    void Frame() {
        // The ad bridge is advanced by hand with the same time step as the engine, which keeps the
        // two in step.
        engine.Service<adsdk::AdBridge>().AdvanceFrame(kFrame);
        engine.Step(kFrame);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    engine::RectTransform& Rect(std::string_view path) {
        engine::SceneObject* object = engine.Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<engine::RectTransform>();
    }
    void Press(std::string_view path) {
        engine.Find(path)->GetComponent<engine::Button>()->Click();
        // The frame lets the click take effect before the next press looks up an object by its
        // path.
        Frame();
    }

    engine::LogCapture log;
    engine::Engine engine;
};

TEST_P(FireButtonLayout, ADropInTheEditorIsWhereTheLevelsFireButtonStands) {
    const Vector2 screen = GetParam();
    // Set before any scene is loaded, so the menu and the level are both laid out for this size.
    engine.Service<engine::Screen>().SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    engine.Service<adsdk::AdBridge>().LockToFrames();
    game::SetUpGame(engine);
    engine.Prefs().SetString(game::PrefKeys::Npa, "0");
    engine.Scenes().LoadScene(SceneMap::kMainMenu);
    Frames(3);
    // The order follows the screens: the daily reward is closed first, then the settings lead to
    // the controls editor.
    Press("DailyRewardCanvas/DailyRewardScreen/Box/CloseButton");
    Press("MenuCanvas/MainMenu/SettingsButton");
    Press("MenuCanvas/SettingsPanel/Box/ControlsButton");
    engine::RectTransform& preview = Rect("ControlsCanvas/ControlsEditor/RefFireButton");
    engine::RectTransform& editorFire = Rect("ControlsCanvas/ControlsEditor/FireButton");
    EXPECT_EQ(preview.ScreenRect(), editorFire.ScreenRect()) << "the preview starts on the button";

    // Drag the preview by its middle so that it ends at anchored (-120, 80).
    const Vector2 grab = preview.ScreenRect().Center();
    // Worked out before the press, while the preview still stands at its start. Both moves below
    // are offsets from the same grab point.
    const Vector2 move = preview.AnchoredToScreenPosition({-120.0f, 80.0f}) - preview.ScreenPosition();
    engine::Input& input = engine.Service<engine::Input>();
    input.FeedPointerDown(kFinger, grab);
    Frame();
    input.FeedPointerMove(kFinger, grab + move * 0.5f);
    Frame();
    input.FeedPointerMove(kFinger, grab + move);
    Frame();
    input.FeedPointerUp(kFinger, grab + move);
    Frame();
    EXPECT_EQ(log.Count("New pos: (-120.00, 80.00)"), 1u);
    // Copied by value before the level loads, because the button it was read from belongs to the
    // menu scene being left.
    const engine::Rect inEditor = editorFire.ScreenRect();

    // Level 0 plays in scene 2, so the optional holds a value here.
    engine.Scenes().LoadScene(*SceneMap::LevelScene(0));
    Frames(2);
    // Looked up by tag, so the test does not depend on where the level's hierarchy keeps the
    // button.
    engine::SceneObject* levelFire = engine.FindWithTag("FireButton");
    ASSERT_NE(levelFire, nullptr);
    const engine::Rect inLevel = levelFire->GetComponent<engine::RectTransform>()->ScreenRect();
    // Position and size are both compared, in screen pixels, so a canvas that scaled differently
    // in the level would show up here.
    EXPECT_NEAR(inLevel.x, inEditor.x, 0.01f);
    EXPECT_NEAR(inLevel.y, inEditor.y, 0.01f);
    EXPECT_NEAR(inLevel.width, inEditor.width, 0.01f);
    EXPECT_NEAR(inLevel.height, inEditor.height, 0.01f);
}

// The two sizes share their height and differ in shape, 16:9 and 20:9, so the extra width shows
// whether both canvases scale alike.
INSTANTIATE_TEST_SUITE_P(Screens, FireButtonLayout,
                         ::testing::Values(Vector2{1920.0f, 1080.0f}, Vector2{2400.0f, 1080.0f}));

}  // namespace
