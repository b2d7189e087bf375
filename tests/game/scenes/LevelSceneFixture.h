#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/boot/SceneMap.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/WidgetRouter.h"
#include "tests/game/scenes/ResultsSceneFixture.h"

namespace scenestest {

// A shipped level scene opened the way the gun shop opens it: the level stored, its scene
// loaded, the framework given the frames to spawn the player. Every warning or error line
// the run writes is kept, so a test can assert that the scene's content is whole.
class ShippedLevelTest : public ShippedGameTest {
protected:
    ShippedLevelTest() {
        // A phone held sideways; the level's controls are laid out for it.
        engine.Service<engine::Screen>().SetSize(1920, 1080);
        previous_ = engine::Log::SetSink([this](engine::LogLevel severity, std::string_view line) {
            if (severity != engine::LogLevel::Info) {
                complaints.emplace_back(line);
            }
        });
    }
    ~ShippedLevelTest() override { engine::Log::SetSink(std::move(previous_)); }

    void OpenLevel(int level) {
        Prefs().SetInt(game::PrefKeys::LevelSelected, level);
        const auto scene = game::SceneMap::LevelScene(level);
        ASSERT_TRUE(scene.has_value());
        Open(*scene);
        Frames(10);  // the player spawned, every component started
    }

    // A finger's tap on the middle of the widget at `path`, through the pointer routing; the
    // widget must be what the finger meets there.
    void Tap(std::string_view path) {
        SCOPED_TRACE(std::string(path));
        engine::SceneObject& object = At(path);
        const engine::Vector2 at = object.GetComponent<engine::RectTransform>()->ScreenRect().Center();
        ASSERT_EQ(engine.Service<engine::WidgetRouter>().TargetAt(at), &object)
            << "something covers the control";
        auto& input = engine.Service<engine::Input>();
        input.FeedPointerDown(kFinger, at);
        Frame();
        input.FeedPointerUp(kFinger, at);
        Frame();
    }
    void PressKey(engine::KeyCode key) {
        auto& input = engine.Service<engine::Input>();
        input.FeedKeyDown(key);
        Frame();
        input.FeedKeyUp(key);
        Frame();
    }

    static constexpr int kFinger = 4;
    std::vector<std::string> complaints;

private:
    engine::Log::Sink previous_;
};

}  // namespace scenestest
