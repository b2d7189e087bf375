/*
 * Checks how PlayerPositionManager turns the stored level number into one entry of its scene's
 * arrays. Load stores the number, registers a scene whose builder fills the manager's fields,
 * loads it and steps one frame, so waking and starting are over when a test looks. Witness
 * components report into lists owned by the fixture, which shows what woke and where the spawn
 * object stood by then. One test takes a level the arrays cover, the other a level beyond them.
 */
#include "game/gameplay/PlayerPositionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/PrefKeys.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/log/Log.h"

namespace {

using engine::Ref;
using engine::SceneBuildContext;
using engine::SceneObject;
using engine::Vector3;

constexpr int kLevelScene = 7;
// Length of each array given to the manager. Level 13 selects entry 3, which exists; level 16
// selects entry 6, which is past the last entry, 4.
constexpr int kLevels = 5;

// Tells when its object was switched on, and where the player's spawn object stood when the
// level's starts ran.
class Witness final : public engine::Component {
public:
    // OnWake dereferences this without a check, so each AddComponent callback has to set it.
    std::vector<std::string>* woke = nullptr;
    // Stays empty on the spawn object's own Witness, which then records no position.
    Ref<SceneObject> spawn;
    Vector3 spawnAtStart;

    void OnWake() override { woke->push_back(Name()); }
    void OnStart() override {
        if (spawn) {
            spawnAtStart = spawn->GetTransform().Position();
        }
    }
};

// The fixed-start scene: five levels' start positions and groups, all asleep until the
// manager switches one level's on.
class FixedStarts : public ::testing::Test {
protected:
    // The level is stored before the scene loads because the manager picks its entry during the
    // load and the single step at the end.
    void Load(int level) {
        engine.Prefs().SetInt(game::PrefKeys::LevelSelected, level);
        engine.Scenes().Registry().Register(kLevelScene, "Forest", [this](SceneBuildContext& b) {
            engine::Scene& scene = b.GetScene();
            SceneObject& spawnObject = scene.CreateObject("PlayerSpawn");
            spawn = spawnObject;
            // The spawn object is active from the beginning, so its wake goes to a separate list;
            // in `woke` it would break the exact comparison of group names.
            spawnObject.AddComponent<Witness>([this](Witness& w) { w.woke = &ignored; });
            SceneObject& levels = scene.CreateObject("Levels");
            std::vector<Ref<SceneObject>> positions, ais, waypoints, colliders;
            for (int i = 0; i < kLevels; ++i) {
                SceneObject& start = levels.CreateChild("Start " + std::to_string(i));
                // Positions lie 10 units apart along x, so entry 3 is at (30, 0, -5) and a wrong
                // entry shows in the coordinates.
                start.GetTransform().SetPosition({10.0f * static_cast<float>(i), 0, -5});
                positions.push_back(start);
                for (auto* field : {&ais, &waypoints, &colliders}) {
                    const char* kind = field == &ais         ? "AIs"
                                       : field == &waypoints ? "Waypoints"
                                                             : "Colliders";
                    SceneObject& group =
                        levels.CreateChild(kind + std::string(" ") + std::to_string(i));
                    // Switched off before the Witness is added, so a name in `woke` means the
                    // manager switched that group on.
                    group.SetActive(false);
                    group.AddComponent<Witness>([this](Witness& w) {
                        w.woke = &woke;
                        w.spawn = spawn;
                    });
                    field->push_back(group);
                    groups.push_back(&group);
                }
            }
            scene.CreateObject("LevelManager")
                .AddComponent<game::PlayerPositionManager>([&](game::PlayerPositionManager& m) {
                    manager = &m;
                    m.PlayerSpawnObject = spawnObject;
                    m.LevelPositions = positions;
                    m.AIs = ais;
                    m.WapyPointsAi = waypoints;
                    m.AIMovementColliders = colliders;
                });
        });
        engine.Scenes().LoadScene(kLevelScene);
        engine.Step(1.0f / 60.0f);
    }

    engine::Engine engine;
    Ref<SceneObject> spawn;
    game::PlayerPositionManager* manager = nullptr;
    std::vector<SceneObject*> groups;
    std::vector<std::string> woke, ignored;
};

TEST_F(FixedStarts, Level13StartsTheSceneAtItsFourthPositionWithItsOwnGroups) {
    engine::LogCapture log;
    Load(13);
    EXPECT_EQ(log.Count("Selected Level: 13"), 1u);
    EXPECT_EQ(manager->SelectedLevel, 3);
    EXPECT_EQ(spawn->GetTransform().Position(), Vector3(30, 0, -5));
    // The comparison covers order as well: the AIs wake first, then the waypoints, then the
    // colliders.
    EXPECT_EQ(woke, (std::vector<std::string>{"AIs 3", "Waypoints 3", "Colliders 3"}));
    for (SceneObject* group : groups) {
        EXPECT_EQ(group->ActiveSelf(), group->Name().back() == '3') << group->Name();
    }
    // A group that started before the spawn object was moved would have recorded the origin
    // instead of (30, 0, -5).
    for (SceneObject* group : groups) {
        if (group->ActiveSelf()) {
            EXPECT_EQ(group->GetComponent<Witness>()->spawnAtStart, Vector3(30, 0, -5))
                << "placed before any start";
        }
    }
}

TEST_F(FixedStarts, ALevelOutsideTheSceneIsReportedAndChangesNothing) {
    engine::LogCapture log;
    Load(16);
    EXPECT_EQ(manager->SelectedLevel, 6);
    // The origin is where the spawn object was created, so an out-of-range level leaves it
    // unmoved.
    EXPECT_EQ(spawn->GetTransform().Position(), Vector3(0, 0, 0));
    EXPECT_TRUE(woke.empty());
    for (const char* field : {"LevelPositions", "AIs", "WapyPointsAi", "AIMovementColliders"}) {
        EXPECT_EQ(log.Count(std::string("PlayerPositionManager on \"LevelManager\": ") + field +
                            "[6] is missing (5 entries); skipped"),
                  1u);
    }
}

}  // namespace
