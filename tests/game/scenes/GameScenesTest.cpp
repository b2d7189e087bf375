/*
 * Builds the game's scenes in a real engine and checks that they load under their own names, that
 * the boot scene and the framework move on to the right next scene, and that the shipped levels
 * hold what their plans promise. A test first registers the scenes, alone or through the game's
 * whole setup, then writes the preferences, and then loads a scene and steps the engine before
 * looking at the result. Engines are local to a test or helper, but the static values and the log
 * sink belong to the process, so those are put back afterwards.
 */
#include "game/scenes/GameScenes.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

#include "game/ads/QuorvelSDK.h"
#include "game/boot/SceneMap.h"
#include "game/content/LevelTable.h"
#include "game/gameplay/EnemyResponse.h"
#include "game/state/PrefKeys.h"
#include "game/state/StaticValues.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/shooter/Bullet.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/NetworkWrapper.h"
#include "platform/shooter/ScopeZoomSource.h"

namespace {

using game::SceneMap;

// Walks the registry by build index, so a scene added without raising kSceneCount, or a name out
// of step with its index, is caught here. One engine loads them all in turn, so each scene also
// has to replace the one before it.
TEST(GameScenesTest, EveryBuildIndexHasANamedSceneThatLoadsWithoutAComplaint) {
    engine::Engine engine;
    game::RegisterGameScenes(engine.Scenes().Registry());
    EXPECT_EQ(engine.Scenes().Registry().Count(), static_cast<std::size_t>(SceneMap::kSceneCount));
    engine.Prefs().SetString(game::PrefKeys::Npa, "0");  // no consent prompt
    // Capturing starts after registration, so the lines judged below come from the loads and the
    // frame that follows each.
    engine::LogCapture log;
    for (int index = 0; index < SceneMap::kSceneCount; ++index) {
        engine.Scenes().LoadScene(index);
        engine.Step(0.02f);
        EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), index);
        EXPECT_EQ(engine.Scenes().ActiveScene().Name(), game::GameSceneName(index));
    }
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("No scene"), std::string::npos) << line;
        EXPECT_EQ(line.find("failed"), std::string::npos) << line;
    }
    // Fixed names pin the numbering, which the loop above cannot do because it asks the same
    // function twice over. From index 6 on, five levels share an index: levels 45 to 49 are at 6 +
    // (45 / 5 - 1) = 14.
    EXPECT_EQ(game::GameSceneName(4), "Results");
    EXPECT_EQ(game::GameSceneName(6), "Levels5to9");
    EXPECT_EQ(game::GameSceneName(14), "Levels45to49");
}

TEST(GameScenesTest, ALaunchGoesFromTheBootSceneToTheMainMenu) {
    engine::Engine engine;
    game::RegisterGameScenes(engine.Scenes().Registry());
    engine.Prefs().SetString(game::PrefKeys::Npa, "1");
    engine.Scenes().LoadScene(SceneMap::kBoot);
    // Nothing is pressed here: 2.5 seconds, 150 frames, must be enough for the boot scene to move
    // on by itself.
    engine.RunFor(2.5, 1.0f / 60.0f);
    EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), SceneMap::kMainMenu);
    // The fallback of -1 tells a key that was never written from the 0 expected here.
    EXPECT_EQ(engine.Prefs().GetInt(game::PrefKeys::AppOpen, -1), 0);
}

// Keeps the manager's address from the boot scene and compares it after each later load: the same
// address means the object outlived the scene that made it.
TEST(GameScenesTest, TheBootSceneBringsTheAdManagerThatEveryLaterSceneFinds) {
    engine::Engine engine;
    game::SetUpGame(engine);
    engine.Prefs().SetString(game::PrefKeys::Npa, "0");
    engine.Scenes().LoadScene(SceneMap::kBoot);
    engine.Step(1.0f / 60.0f);
    game::QuorvelSDK* ads = game::QuorvelSDK::Instance();
    ASSERT_NE(ads, nullptr);
    engine.RunFor(2.5, 1.0f / 60.0f);
    ASSERT_EQ(engine.Scenes().ActiveScene().BuildIndex(), SceneMap::kMainMenu);
    // Capturing starts once the menu is up, so the count below concerns the level's load and first
    // frame alone.
    engine::LogCapture log;
    engine.Scenes().LoadScene(*SceneMap::LevelScene(7));
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(game::QuorvelSDK::Instance(), ads);
    EXPECT_EQ(log.CountContaining("HideBanner skipped"), 0u);
    // Booting again (as after the results screen cleared the kept objects) keeps one manager.
    engine.Scenes().LoadScene(SceneMap::kBoot);
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    // The two checks catch different mistakes: a newer manager taking over the instance, and a
    // spare one left alive beside the first.
    EXPECT_EQ(game::QuorvelSDK::Instance(), ads);
    EXPECT_EQ(engine.FindObjectsOfType<game::QuorvelSDK>().size(), 1u);
}

// Dropping the connection is what ends the level: after Disconnect, one step must be enough to
// have the results scene active.
TEST(GameScenesTest, TheFrameworkLeavesALevelForTheResultsSceneAndZoomsByTheStaticValue) {
    engine::Engine engine;
    game::SetUpGame(engine);
    engine.Scenes().LoadScene(*SceneMap::LevelScene(12));
    engine.Step(0.02f);
    auto& network = engine.Service<shooter::NetworkWrapper>();
    network.Connect();
    network.Disconnect();
    engine.Step(0.02f);
    EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), SceneMap::kResults);
    EXPECT_EQ(engine.Scenes().ActiveScene().Name(), "Results");

    // The zoom is a static that outlives this engine, so the old value goes back for the tests
    // that follow. The check between is an EXPECT, which lets the restoring line run even when it
    // fails.
    const int saved = game::StaticValues::SniperScopeZoom;
    game::StaticValues::SniperScopeZoom = 45;
    EXPECT_EQ(engine.Service<shooter::ScopeZoomSource>().Read(), 45.0f);
    game::StaticValues::SniperScopeZoom = saved;
}

}  // namespace

namespace {

// Every shipped level in its scene, entered from the boot scene as the game does: the content
// must be whole, so playing any level for a few seconds writes no warning or error (a missing
// object, an array too short for the level, a path without waypoints, a failed mesh...).
class EveryLevel : public ::testing::TestWithParam<int> {};

// The sink goes in before the engine exists and comes out after the inner block has destroyed it,
// so complaints made during setup and shutdown are collected too.
TEST_P(EveryLevel, PlaysInItsSceneWithoutAContentError) {
    const int level = GetParam();
    std::vector<std::string> complaints;
    engine::Log::Sink previous =
        engine::Log::SetSink([&complaints](engine::LogLevel severity, std::string_view line) {
            // Anything above Info counts, so a new warning in level code fails this test for the
            // levels that reach it.
            if (severity != engine::LogLevel::Info) {
                complaints.emplace_back(line);
            }
        });
    {
        engine::Engine engine;
        game::SetUpGame(engine);
        engine.Prefs().SetString(game::PrefKeys::Npa, "0");
        // The stored level has to be in place before the level's scene loads, since five levels
        // share a scene and the index alone does not say which one is played.
        engine.Prefs().SetInt(game::PrefKeys::LevelSelected, level);
        engine.Scenes().LoadScene(SceneMap::kBoot);
        engine.Step(1.0f / 30.0f);
        engine.Scenes().LoadScene(*SceneMap::LevelScene(level));
        engine.RunFor(3.0, 1.0f / 30.0f);
        EXPECT_EQ(engine.Scenes().ActiveScene().BuildIndex(), *SceneMap::LevelScene(level));
        auto* match = engine.FindObjectOfType<shooter::MatchManager>();
        ASSERT_NE(match, nullptr);
        EXPECT_TRUE(match->LocalPlayer()) << "the player spawned at the level's start";
        // The level's group holds all its creatures, those still waiting for their wave
        // switched off.
        const engine::SceneObject* group =
            engine.Scenes().ActiveScene().Find("Level " + std::to_string(level) + " Enemies");
        ASSERT_NE(group, nullptr);
        EXPECT_TRUE(group->ActiveInHierarchy());
        const int creatures = static_cast<int>(group->ChildCount());
        // ChildCount takes in the creatures that are switched off, so the whole plan is compared
        // and not just the first wave.
        EXPECT_EQ(creatures, game::LevelTable::Of(level).Creatures());
        EXPECT_GE(static_cast<int>(engine.FindObjectsOfType<game::EnemyResponse>().size()), 2)
            << "the first wave walks from the start";
        // A higher target could not be reached. Level 12, for one, asks for 7 kills and has 8
        // creatures.
        EXPECT_LE(game::LevelTable::Of(level).killTarget,
                  creatures + match->FirstTeamBots() + match->SecondTeamBots())
            << "more kills asked for than there are enemies";
    }
    engine::Log::SetSink(std::move(previous));
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the complaints themselves.
    EXPECT_EQ(complaints, std::vector<std::string>{});
}

// The range leaves out its end, so the last level played is kTotalLevels - 1.
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(0, game::GameSizes::kTotalLevels));

}  // namespace

namespace {

// What a level scene is made of, read back from the built scene.
struct SceneLayout {
    std::vector<std::string> cover;  // every box but the floor and the walls, name and place
    std::vector<std::vector<std::string>> creatureStarts;  // per level of the scene
    // Holds the starts that were found, in level order. A level without one adds nothing, so an
    // index here is not always a level's offset.
    std::vector<std::string> spawns;
};

// Makes a text that can be compared and printed. Two objects match when their names agree and
// their places agree after rounding to a tenth: x = 1.04 and x = 1.0 both read 1.0.
std::string Place(const engine::SceneObject& object) {
    const engine::Vector3 p = object.GetTransform().Position();
    return fmt::format("{} ({:.1f}, {:.1f}, {:.1f})", object.Name(), p.x, p.y, p.z);
}

// Builds the scene in an engine of its own and copies out plain strings, so the result stays valid
// once that engine is gone. The argument must be the first level of a scene, because the five
// levels from it are looked up in that one scene.
SceneLayout LayoutOf(int firstLevel) {
    engine::Engine engine;
    game::SetUpGame(engine);
    engine.Prefs().SetInt(game::PrefKeys::LevelSelected, firstLevel);
    engine.Scenes().LoadScene(*SceneMap::LevelScene(firstLevel));
    engine.Step(1.0f / 30.0f);
    SceneLayout layout;
    engine::Scene& scene = engine.Scenes().ActiveScene();
    scene.ForEachObject([&](engine::SceneObject& object) {
        const std::string& name = object.Name();
        // A root object with a box collider counts as cover. Names decide the rest: "Floor" must
        // match exactly, while "Wall" anywhere in the name leaves the object out.
        if (object.Parent() == nullptr && object.GetComponent<engine::BoxCollider>() != nullptr &&
            name != "Floor" && name.find("Wall") == std::string::npos) {
            layout.cover.push_back(Place(object));
        }
    });
    for (int level = firstLevel; level < firstLevel + 5; ++level) {
        const engine::SceneObject* group = scene.Find(fmt::format("Level {} Enemies", level));
        // The entry is added even when the group is missing, so creatureStarts[i] stays the level
        // firstLevel + i.
        layout.creatureStarts.emplace_back();
        for (std::size_t i = 0; group != nullptr && i < group->ChildCount(); ++i) {
            layout.creatureStarts.back().push_back(Place(group->Child(i)));
        }
        if (const engine::SceneObject* spawn =
                scene.Find(fmt::format("Level {} Player Spawn", level))) {
            layout.spawns.push_back(Place(*spawn));
        }
    }
    return layout;
}

TEST(LevelLayoutTest, TheFiveArenasDifferAndEachLevelOfAMapPlacesItsCreaturesItsOwnWay) {
    std::vector<SceneLayout> arenas;
    for (int map = 0; map < 5; ++map) {
        // The first levels are 0, 5, 10, 15 and 20, one for each arena.
        arenas.push_back(LayoutOf(5 * map));
    }
    for (std::size_t a = 0; a < arenas.size(); ++a) {
        EXPECT_FALSE(arenas[a].cover.empty()) << "arena " << a << " has no cover";
        for (std::size_t b = a + 1; b < arenas.size(); ++b) {
            EXPECT_NE(arenas[a].cover, arenas[b].cover) << "arenas " << a << " and " << b;
        }
        const auto& starts = arenas[a].creatureStarts;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            for (std::size_t j = i + 1; j < starts.size(); ++j) {
                // Comparing the first creature of each level is enough to tell two levels apart,
                // but it needs every level to have at least one creature.
                EXPECT_NE(starts[i].front(), starts[j].front())
                    << "arena " << a << ": levels " << i << " and " << j << " start alike";
            }
        }
    }
    std::set<std::string> spawns;
    for (const SceneLayout& arena : arenas) {
        // The set drops equal texts, so its size is the number of different starts among the
        // arenas' first levels.
        spawns.insert(arena.spawns.front());
    }
    EXPECT_GE(spawns.size(), 3u) << "the arenas put the player in different places";
    // The second mode plays the same five arenas.
    EXPECT_EQ(LayoutOf(25).cover, arenas[0].cover);
}

// Every shipped level's creatures as the designers set them up.
TEST(LevelLayoutTest, EveryLevelHasWaryWalkersThatTakeTwoBulletsAndAttackersThatHunt) {
    for (int firstLevel = 0; firstLevel < game::GameSizes::kTotalLevels; firstLevel += 5) {
        engine::Engine engine;
        game::SetUpGame(engine);
        engine.Prefs().SetInt(game::PrefKeys::LevelSelected, firstLevel);
        engine.Scenes().LoadScene(*SceneMap::LevelScene(firstLevel));
        engine.Step(1.0f / 30.0f);
        for (int level = firstLevel; level < firstLevel + 5; ++level) {
            SCOPED_TRACE(level);
            const game::LevelPlan& plan = game::LevelTable::Of(level);
            const engine::SceneObject* group = engine.Scenes().ActiveScene().Find(
                fmt::format("Level {} Enemies", level));
            ASSERT_NE(group, nullptr);
            int wary = 0;
            int hunters = 0;
            // The argument true brings in creatures that are switched off, without which the later
            // waves would be missing from both counts.
            for (auto* creature : group->GetComponentsInChildren<game::EnemyResponse>(true)) {
                if (creature->IsProvoked && !creature->WillAttack) {
                    // A wary walker counts if one bullet leaves it alive. One with too little
                    // health is left out, so the total falls short of the plan and the test fails.
                    wary += creature->Health > shooter::Bullet::kGameEnemyDamage ? 1 : 0;
                }
                hunters += creature->WillAttack && creature->HuntAfterSeconds >= 0.0f ? 1 : 0;
            }
            // Half the walkers, rounded down by the integer division: a plan with 5 walkers must
            // have 2 wary ones.
            EXPECT_EQ(wary, plan.walkers / 2);
            EXPECT_EQ(hunters, plan.attackers);
        }
    }
}

}  // namespace
