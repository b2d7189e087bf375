/*
 * Drives the GameData singleton through a real Engine and checks which object becomes the
 * instance, where it lives and when its first-shot event is raised. Scenes are registered as
 * builder callbacks, then loaded and stepped one frame by the fixture, because the checks on the
 * active scene and on freed copies hold after that step. GameData::instance is static and so
 * shared by the tests in one process; the shutdown of each test's Engine empties it for the next.
 * A parameterised suite covers the stored flag and its event, and the last test runs two engines
 * in turn.
 */
#include "game/state/GameData.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"

namespace {

using engine::Engine;
using engine::Ref;
using engine::Scene;
using engine::SceneBuildContext;
using engine::SceneObject;
using game::GameData;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMenuScene = 0;
constexpr int kLevelScene = 1;

// Stands in for the enemies that wait for the first shot: subscribed while enabled, the way
// EnemyResponse subscribes its ProvokeAI.
class ShotListener final : public engine::Component {
public:
    // One entry per call, in order, so a test can tell both how many calls came and which values
    // they carried.
    std::vector<bool> heard;

    void OnEnable() override {
        // Instance() creates a GameData when there is none, so enabling a listener is enough to
        // bring one into being.
        GameData::Instance().OnShotFired.Add(this, &ShotListener::ProvokeAI);
    }
    void OnDisable() override {
        // Reads the static handle, not Instance(): during teardown Instance() could create a new
        // GameData merely to unsubscribe from it.
        if (GameData* data = GameData::instance.Get()) {
            data->OnShotFired.Remove(this, &ShotListener::ProvokeAI);
        }
    }
    void ProvokeAI(bool doProvoke) { heard.push_back(doProvoke); }
};

// Reaches GameData only as its scene goes, as a handler removed in OnDisable does.
class LeavingReader final : public engine::Component {
public:
    // Static, so the handle can still be read after the component has gone with its scene.
    inline static Ref<GameData> got;

    void OnDisable() override { got = GameData::Instance(); }
};

class GameDataTest : public ::testing::Test {
protected:
    // A scene with a plain "Ground" object, then whatever `fill` adds.
    void RegisterScene(int buildIndex, std::string name, std::function<void(Scene&)> fill = {}) {
        // The builder runs again on each load of this index, so whatever `fill` captures by
        // reference must live until the last load.
        ASSERT_TRUE(engine.Scenes().Registry().Register(
            buildIndex, std::move(name), [fill = std::move(fill)](SceneBuildContext& build) {
                build.GetScene().CreateObject("Ground");
                if (fill) {
                    fill(build.GetScene());
                }
            }));
    }
    void Load(int buildIndex) {
        // The active scene is checked after one step, so a caller can rely on the new scene being
        // in place on return. A failed ASSERT ends this helper, not the test that called it.
        ASSERT_TRUE(engine.Scenes().LoadScene(buildIndex));
        engine.Step(kFrame);
        ASSERT_EQ(engine.Scenes().ActiveScene().BuildIndex(), buildIndex);
    }
    std::size_t GameDataCount() const {
        // Inactive objects are counted too, so a dormant copy cannot hide from the checks.
        return engine.FindObjectsOfType<GameData>(/*includeInactive=*/true).size();
    }

    Engine engine;
};

TEST_F(GameDataTest, FirstReadWithNoneInAnySceneCreatesOneKeptObjectNamedGameData) {
    // Fixes the premise: with a GameData already present, the read below would find one instead of
    // creating it.
    ASSERT_EQ(GameDataCount(), 0u);

    GameData& data = GameData::Instance();

    EXPECT_EQ(data.Name(), "GameData");
    EXPECT_FLOAT_EQ(data.FakeAdLoadingScreenTime, 3.0f);
    EXPECT_TRUE(data.OnShotFired.Empty());
    EXPECT_FALSE(data.FirstShotFired());
    EXPECT_TRUE(data.GetSceneObject().GetScene().IsKeptAcrossLoads());
    // Compares addresses, and the count after it shows that the second read made no extra object.
    EXPECT_EQ(&GameData::Instance(), &data);
    EXPECT_EQ(GameDataCount(), 1u);
}

TEST_F(GameDataTest, EveryLaterReadReturnsTheSameObjectAcrossSceneLoads) {
    RegisterScene(kMenuScene, "Menu");
    RegisterScene(kLevelScene, "Level");
    // A Ref reads false once its object is freed, so a lost instance fails the ASSERT in the loop
    // instead of being used through a dangling reference.
    const Ref<GameData> first(GameData::Instance());
    int raised = 0;
    first->OnShotFired.AddClosure([&raised](bool) { ++raised; });

    // The menu comes twice, so going back to a scene that was already visited is covered as well.
    for (const int scene : {kMenuScene, kLevelScene, kMenuScene}) {
        Load(scene);
        ASSERT_TRUE(first) << "lost on loading scene " << scene;
        EXPECT_EQ(GameData::Instance().GetHandle(), first.GetHandle());
        EXPECT_EQ(GameDataCount(), 1u);
    }
    // The flag starts false, so this write is a change and raises the event once.
    GameData::Instance().SetFirstShotFired(true);
    EXPECT_EQ(raised, 1) << "the subscriber from before the loads is still attached";
}

TEST_F(GameDataTest, SecondGameDataInALaterSceneDestroysItsOwnObjectAndSubscribersStayWithFirst) {
    Ref<SceneObject> copyObject;
    Ref<ShotListener> raptor;
    RegisterScene(kLevelScene, "Level", [&](Scene& scene) {
        SceneObject& levelData = scene.CreateObject("LevelData");
        // The value 9 marks the copy: reading 3 later proves that the instance is still the first
        // object and took nothing over from the copy.
        levelData.AddComponent<GameData>(
            [](GameData& copy) { copy.FakeAdLoadingScreenTime = 9.0f; });
        copyObject = levelData;
        // Subscribes on enable, after the copy woke: it must reach the first GameData.
        raptor = scene.CreateObject("Raptor").AddComponent<ShotListener>();
    });
    const Ref<GameData> first(GameData::Instance());
    std::vector<bool> heardByFirstSubscriber;
    first->OnShotFired.AddClosure([&](bool value) { heardByFirstSubscriber.push_back(value); });

    Load(kLevelScene);

    EXPECT_FALSE(copyObject) << "the copy destroys its own object, freed at the end of the frame";
    ASSERT_TRUE(first);
    EXPECT_EQ(GameData::Instance().GetHandle(), first.GetHandle());
    EXPECT_FLOAT_EQ(GameData::Instance().FakeAdLoadingScreenTime, 3.0f);
    EXPECT_EQ(GameDataCount(), 1u);

    GameData::Instance().SetFirstShotFired(true);
    // A list with the single entry true checks the value and the number of calls together.
    EXPECT_EQ(heardByFirstSubscriber, std::vector<bool>{true});
    ASSERT_TRUE(raptor);
    EXPECT_EQ(raptor->heard, std::vector<bool>{true});
}

TEST_F(GameDataTest, GameDataPlacedInTheMenuIsKeptAndReturningToTheMenuDropsTheNewCopy) {
    RegisterScene(kMenuScene, "Menu",
                  [](Scene& scene) { scene.CreateObject("GameData").AddComponent<GameData>(); });
    RegisterScene(kLevelScene, "Level");

    Load(kMenuScene);
    // Taken from the static handle, because Instance() would create a GameData on demand and hide
    // a placed one that failed to register.
    const Ref<GameData> placed = GameData::instance;
    ASSERT_TRUE(placed) << "the placed GameData became the instance when it woke";
    EXPECT_TRUE(placed->GetSceneObject().GetScene().IsKeptAcrossLoads());

    Load(kLevelScene);
    // The menu's builder runs a second time here and adds a second GameData, so the count below
    // stays at 1 just if that copy removes itself.
    Load(kMenuScene);

    EXPECT_EQ(GameData::Instance().GetHandle(), placed.GetHandle());
    EXPECT_EQ(GameDataCount(), 1u);
}

// Mid scene change the incoming scene is not loaded yet; a GameData created into it would
// wake only with that scene, find itself as the instance and destroy itself.
TEST_F(GameDataTest, FirstReadWhileTheSceneUnloadsCreatesOneThatLasts) {
    // Clears what an earlier run in the same process may have left in the static handle.
    LeavingReader::got.Reset();
    RegisterScene(kMenuScene, "Menu",
                  [](Scene& scene) { scene.CreateObject("Menu").AddComponent<LeavingReader>(); });
    RegisterScene(kLevelScene, "Level");
    Load(kMenuScene);
    // With none present before the change, the GameData found afterwards must come from the read
    // in OnDisable.
    ASSERT_EQ(GameDataCount(), 0u);

    Load(kLevelScene);

    ASSERT_TRUE(LeavingReader::got);
    EXPECT_EQ(GameData::Instance().GetHandle(), LeavingReader::got.GetHandle());
    EXPECT_TRUE(LeavingReader::got->GetSceneObject().GetScene().IsKeptAcrossLoads());
    EXPECT_EQ(GameDataCount(), 1u);
}

TEST_F(GameDataTest, HandlerRemovedByIdentityIsNotCalled) {
    ShotListener& left = engine.CreateObject("RaptorLeft").AddComponent<ShotListener>();
    ShotListener& right = engine.CreateObject("RaptorRight").AddComponent<ShotListener>();
    GameData& data = GameData::Instance();
    // Enabling the first listener already created the GameData, so both subscriptions sit on the
    // object Instance() returned.
    ASSERT_EQ(data.OnShotFired.Count(), 2u);

    // OnDisable removes with a new binding of the same object and function.
    left.SetEnabled(false);
    data.SetFirstShotFired(true);

    EXPECT_TRUE(left.heard.empty());
    EXPECT_EQ(right.heard, std::vector<bool>{true});
    EXPECT_EQ(data.OnShotFired.Count(), 1u);
}

// One case: the values written in order to a fresh GameData and the values the event must carry,
// in order. `writes` must not be empty, since the test reads its back().
struct ShotWrites {
    const char* label;
    std::vector<bool> writes;
    std::vector<bool> raised;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ShotWrites& testCase, std::ostream* out) {
    *out << testCase.label;
}

// A new Engine for each case gives a new GameData whose flag is false, which the expected lists
// assume.
class GameDataFirstShotFired : public ::testing::TestWithParam<ShotWrites> {
protected:
    Engine engine;
};

TEST_P(GameDataFirstShotFired, RaisesTheNewValueOnlyWhenItChanges) {
    const ShotWrites& c = GetParam();
    GameData& data = GameData::Instance();
    std::vector<bool> raised;
    data.OnShotFired.AddClosure([&](bool value) {
        // Runs inside the write, so it sees whether the flag is already updated when subscribers
        // are told.
        EXPECT_EQ(data.FirstShotFired(), value) << "stored before it is raised";
        raised.push_back(value);
    });

    // Starting from false, the writes true, false, false, true raise true, false and true: the
    // repeated false is no change and raises nothing.
    for (const bool value : c.writes) {
        data.SetFirstShotFired(value);
    }

    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(data.FirstShotFired(), c.writes.back());
}

INSTANTIATE_TEST_SUITE_P(Writes, GameDataFirstShotFired,
                         ::testing::Values(ShotWrites{"TrueTwiceRaisesOnce", {true, true}, {true}},
                                           ShotWrites{"FalseOnFreshDataRaisesNothing", {false}, {}},
                                           ShotWrites{"EveryChangeRaisesItsValue",
                                                      {true, false, false, true},
                                                      {true, false, true}}),
                         [](const ::testing::TestParamInfo<ShotWrites>& testCase) {
                             // The label becomes part of the test's name, so it must be unique in
                             // the suite and hold no spaces or punctuation.
                             return std::string(testCase.param.label);
                         });

// The static instance outlives every engine; each test (and a restarted game) relies on the
// handle of a shut-down engine reading empty.
TEST(GameDataAcrossEngines, InstanceOfAnEngineThatShutDownReadsEmptyAndTheNextEngineGetsItsOwn) {
    // Declared outside the block so the old handle can be compared after its engine is gone.
    engine::Handle old;
    {
        Engine first;
        GameData& data = GameData::Instance();
        // Set to true so that a flag carried over into the next engine would show up below.
        data.SetFirstShotFired(true);
        old = data.GetHandle();
        ASSERT_TRUE(GameData::instance);
    }
    EXPECT_FALSE(GameData::instance);

    Engine second;
    GameData& fresh = GameData::Instance();

    // If the handles were equal, a stale Ref from the first engine could reach the new object.
    EXPECT_NE(fresh.GetHandle(), old);
    EXPECT_FALSE(fresh.FirstShotFired());
    EXPECT_TRUE(fresh.GetSceneObject().GetScene().IsKeptAcrossLoads());
    EXPECT_EQ(second.FindObjectsOfType<GameData>(/*includeInactive=*/true).size(), 1u);
}

}  // namespace
