// The performance overlay of the shipped level scenes: hidden unless the player switched it
// on in the settings or the run forces it on, F3 showing and hiding it, and its labels
// showing the renderer's real figures of the level's frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/diagnostics/InGameProfiler.h"
#include "game/diagnostics/OverlaySettings.h"
#include "game/diagnostics/PerformanceOverlaySwitch.h"
#include "game/scenes/LevelDressing.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/SystemInfo.h"
#include "platform/engine/input/KeyCode.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace {

using game::LevelDressing;

const std::string kOverlay = std::string("Canvas/") + LevelDressing::kOverlay;

class PerformanceOverlayTest : public scenestest::ShippedLevelTest {
protected:
    bool OverlayShown() { return Shown(kOverlay); }
    // The number after a label's caption ("Tries: 1234" gives 1234).
    long Figure(const std::string& label) {
        const std::string text = TextOf(kOverlay + "/" + label);
        return std::stol(text.substr(text.find(": ") + 2));
    }
};

TEST_F(PerformanceOverlayTest, ItStartsHiddenOnWithTheStoredSettingOrWhenTheRunForcesIt) {
    const struct {
        const char* what;
        int stored;  // -1: never stored
        bool forced;
        bool shown;
    } cases[] = {{"a fresh install", -1, false, false},
                 {"switched off in the settings", 0, false, false},
                 {"switched on in the settings", 1, false, true},
                 {"forced on by the command line", 0, true, true},
                 {"forced on and switched on", 1, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stored < 0) {
            Prefs().DeleteKey(game::PrefKeys::ShowPerformance);
        } else {
            Prefs().SetInt(game::PrefKeys::ShowPerformance, c.stored);
        }
        engine.Service<game::OverlaySettings>().forcedOn = c.forced;
        OpenLevel(12);
        EXPECT_EQ(OverlayShown(), c.shown);
    }
    EXPECT_EQ(complaints, std::vector<std::string>{});
}

TEST_F(PerformanceOverlayTest, F3ShowsAndHidesItWithoutChangingTheSetting) {
    OpenLevel(3);
    ASSERT_FALSE(OverlayShown());
    PressKey(game::PerformanceOverlaySwitch::kToggleKey);
    EXPECT_TRUE(OverlayShown());
    // Paused too: the switch is not on game time.
    engine.GetTime().SetTimeScale(0.0f);
    PressKey(engine::KeyCode::F3);
    EXPECT_FALSE(OverlayShown());
    PressKey(engine::KeyCode::F3);
    EXPECT_TRUE(OverlayShown());
    EXPECT_FALSE(Prefs().HasKey(game::PrefKeys::ShowPerformance));
    // Another key does nothing to it.
    PressKey(engine::KeyCode::F4);
    EXPECT_TRUE(OverlayShown());
}

TEST_F(PerformanceOverlayTest, ItShowsTheLevelsOwnFrameFiguresAndTheDevicesMemory) {
    engine.Service<engine::SystemInfo>().SetSystemMemorySize(3780);
    Prefs().SetInt(game::PrefKeys::ShowPerformance, 1);
    OpenLevel(7);
    PlayFor(10.5);  // the first ten-second average is in
    EXPECT_EQ(TextOf(kOverlay + "/RAM"), "RAM: 4 GB");
    // Headless frames are 1/60 s apart.
    EXPECT_EQ(TextOf(kOverlay + "/FPS"), "FPS: 60");
    EXPECT_EQ(TextOf(kOverlay + "/AverageFPS"), "Avg FPS: 60");
    // An arena with its creatures, bots and props is thousands of triangles in tens of calls.
    EXPECT_GT(Figure("Tries"), 1000);
    EXPECT_GT(Figure("Verts"), Figure("Tries") / 2);
    EXPECT_GT(Figure("Batches"), 5);
    EXPECT_GT(Figure("SetPass"), 1);
    EXPECT_LE(Figure("SetPass"), Figure("Batches"));
    EXPECT_EQ(engine.Service<engine::Application>().TargetFrameRate(),
              game::InGameProfiler::kTargetFrameRate);
    EXPECT_EQ(complaints, std::vector<std::string>{});
}

}  // namespace
