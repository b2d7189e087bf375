// The two briefings: the one-line "Kill ..." text and the panel of target slots, and the
// scenes their play controls load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/MissionManager.h"
#include "game/menus/MissionManagerNew.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneRegistry.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An engine whose fifteen scenes are empty but loadable, each with a few steps of work so a
// load behind a bar takes frames.
class BriefingTest : public ::testing::Test {
protected:
    // Registers build indices 0 to 14 and starts in scene 0, so a play control that loads nothing
    // leaves 0 as the active scene. The step after the load lets it finish before a test begins.
    BriefingTest() {
        for (int index = 0; index < 15; ++index) {
            engine.Scenes().Registry().Register(index, "Scene" + std::to_string(index),
                                                [](engine::SceneBuildContext& build) {
                                                    build.GetScene().CreateObject("Root");
                                                    for (int step = 0; step < 3; ++step) {
                                                        build.AddWork("step", [] {});
                                                    }
                                                });
        }
        engine.Scenes().LoadScene(0);
        engine.Step(kFrame);
    }

    // Frames add up over calls: LoadedAfter(1) followed by LoadedAfter(10) reads the scene after
    // eleven steps. A result of 0 means the start scene is still active.
    int LoadedAfter(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(kFrame);
        }
        return engine.Scenes().ActiveScene().BuildIndex();
    }

    engine::Engine engine;
};

TEST_F(BriefingTest, TheOneLineBriefingReadsKillAndBreaksTheTypedLineBreakTheSameEveryTime) {
    engine::SceneObject& panel = engine.CreateObject("Briefing");
    engine::SceneObject& label = panel.CreateChild("MissionText");
    engine::Text& text = label.AddComponent<engine::Text>();
    auto& briefing = panel.AddComponent<game::MissionManager>([&](game::MissionManager& m) {
        // The doubled backslash leaves two characters in the string, a backslash and an n, as they
        // would be typed into a text field. SetupMission() has to turn each such pair into a line
        // break.
        m.MissionTextS = {"4 walkers", "5 creatures\\nin 90 seconds", "a\\nb\\nc"};
        m.MissionText = text;
    });
    // Hidden first, so the check below shows that SetupMission() opens the panel itself.
    panel.SetActive(false);
    // The second call repeats the same mission: a briefing that built its text on the result of
    // the first would put "Kill " in front twice.
    for (int call = 0; call < 2; ++call) {
        briefing.SetupMission(1);
        EXPECT_EQ(text.GetText(), "Kill 5 creatures\nin 90 seconds") << "call " << call;
        EXPECT_TRUE(panel.ActiveSelf());
    }
    // Two typed breaks in one text, so replacing just the first would fail. Going on to mission 0
    // then shows that nothing of the longer text stays behind.
    briefing.SetupMission(2);
    EXPECT_EQ(text.GetText(), "Kill a\nb\nc");
    briefing.SetupMission(0);
    EXPECT_EQ(text.GetText(), "Kill 4 walkers");
}

TEST_F(BriefingTest, ThePanelPlacesOneTwoFourAndNoTargetsInTheirSlots) {
    engine::SceneObject& panel = engine.CreateObject("MissionDialoug");
    std::vector<engine::Ref<engine::SceneObject>> slots;
    std::vector<engine::Ref<engine::Text>> texts;
    for (int slot = 0; slot < 4; ++slot) {
        engine::SceneObject& object = panel.CreateChild("Target" + std::to_string(slot));
        // The picture has to be the slot's first child, because the check below reads it through
        // Child(0).
        object.CreateChild("Picture").AddComponent<engine::Image>();
        slots.emplace_back(object);
        texts.emplace_back(
            panel.CreateChild("Text" + std::to_string(slot)).AddComponent<engine::Text>());
    }
    // Text and picture of a target share its number: record(2) holds "text0" with "picture0" and
    // "text1" with "picture1". A slot that mixes two targets therefore shows up in the comparison.
    auto record = [](int targets) {
        game::MissionData data;
        for (int t = 0; t < targets; ++t) {
            data.MissionTextS.push_back("text" + std::to_string(t));
            data.DinoImages.push_back("picture" + std::to_string(t));
        }
        return data;
    };
    auto& briefing = panel.AddComponent<game::MissionManagerNew>([&](game::MissionManagerNew& m) {
        // The stored level is the index into this list, so levels 0 to 3 have one, two, four and
        // no targets.
        m.MissionData = {record(1), record(2), record(4), record(0)};
        m.DinoImages = slots;
        m.MissionTexts = texts;
    });
    engine.Step(kFrame);

    // A single target goes to slot 2, not to slot 0; two take slots 0 and 1, and four fill the row
    // in order. The empty record comes right after the full one, so all four slots have to be
    // hidden again.
    const struct {
        int level;
        std::vector<int> shownTarget;  // per slot: the target it shows, -1 for hidden
    } cases[] = {
        {0, {-1, -1, 0, -1}},
        {1, {0, 1, -1, -1}},
        {2, {0, 1, 2, 3}},
        {3, {-1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The panel refreshes itself from the stored level every time it opens.
        engine.Prefs().SetInt(game::PrefKeys::LevelSelected, c.level);
        // The panel is already active, so it is closed first to make the next call a true opening.
        panel.SetActive(false);
        panel.SetActive(true);
        for (std::size_t slot = 0; slot < 4; ++slot) {
            const int target = c.shownTarget[slot];
            EXPECT_EQ(slots[slot]->ActiveSelf(), target >= 0) << "slot " << slot;
            if (target >= 0) {
                EXPECT_EQ(texts[slot]->GetText(), "text" + std::to_string(target));
                EXPECT_EQ(slots[slot]->Child(0).GetComponent<engine::Image>()->Sprite(),
                          "picture" + std::to_string(target));
            }
        }
        EXPECT_EQ(briefing.Mission.DinoImages,
                  briefing.MissionData[static_cast<std::size_t>(c.level)].DinoImages)
            << "the record shown last";
    }
}

TEST_F(BriefingTest, ThePlayControlsLoadTheLevelsScene) {
    // The briefings agree up to level 24: -3 is treated like the lowest levels and loads scene 2
    // as level 4 does, 12 loads scene 7 and 24 loads scene 9. At 30 and 49 only the panel loads,
    // scenes 11 and 14, and at 50 neither does.
    const struct {
        int level;
        int direct;  // the old briefing's load at once; -1 loads nothing
        int behindBar;  // the panel's load behind the bar; -1 loads nothing
    } cases[] = {{-3, 2, 2}, {4, 2, 2}, {12, 7, 7}, {24, 9, 9}, {30, -1, 11}, {49, -1, 14},
                 {50, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine.Prefs().SetInt(game::PrefKeys::LevelSelected, c.level);

        engine.Scenes().LoadScene(0);
        engine.Step(kFrame);
        engine.CreateObject("Briefing").AddComponent<game::MissionManager>().LoadLevelNew();
        // One step is enough for the direct load, although the scene carries work steps of its
        // own.
        EXPECT_EQ(LoadedAfter(1), c.direct < 0 ? 0 : c.direct);

        // Back to scene 0, or the scene the old briefing has just loaded would pass for the
        // panel's result: for level 12 both are 7.
        engine.Scenes().LoadScene(0);
        engine.Step(kFrame);
        engine::SceneObject& panel = engine.CreateObject("MissionDialoug");
        engine::SceneObject& loading = panel.CreateChild("LoadingScreen");
        loading.SetActive(false);
        auto& briefing = panel.AddComponent<game::MissionManagerNew>(
            [&](game::MissionManagerNew& m) { m.LoadingScreen = loading; });
        briefing.LoadLevelNew();
        // With no scene for the level, as at 50, the bar must stay hidden, since no load would
        // ever take it away.
        EXPECT_EQ(loading.ActiveSelf(), c.behindBar >= 0) << "the bar shows while it loads";
        // The load behind the bar is spread over frames, so one step still finds scene 0; ten more
        // are enough to finish it.
        EXPECT_EQ(LoadedAfter(1), 0) << "not at once";
        EXPECT_EQ(LoadedAfter(10), c.behindBar < 0 ? 0 : c.behindBar);
    }
}

// The old briefing loads in two ways: LoadLevelNew() at once by the stored level, and LoadLevel()
// behind the bar. No level is stored in this test, and the load still goes to scene 5.
TEST_F(BriefingTest, TheOldBriefingsGunShopLoadGoesBehindTheBar) {
    engine::SceneObject& panel = engine.CreateObject("Briefing");
    engine::SceneObject& loading = panel.CreateChild("LoadingScreen");
    loading.SetActive(false);
    auto& briefing = panel.AddComponent<game::MissionManager>(
        [&](game::MissionManager& m) { m.LoadingScreen = loading; });
    briefing.LoadLevel();
    EXPECT_TRUE(loading.ActiveSelf());
    EXPECT_EQ(LoadedAfter(10), 5);
}

}  // namespace
