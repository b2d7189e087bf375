/*
 * Drives an engine one frame at a time through its scene manager and checks what a load changes,
 * and when. A test asks for a load, calls engine.Step so that it can happen, then looks at the
 * active scene and at the journal, a list of strings which recorders and work steps append to in
 * the order they run. The fixture registers build indices 0, 1 and 2, and some tests add scenes of
 * their own. A load that is accepted stays a request until a Step, so the order of asking,
 * stepping and checking matters in each test.
 */
#include "platform/engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "tests/platform/engine/core/Recorder.h"

namespace {

using engine::Engine;
using engine::LoadSceneMode;
using engine::Ref;
using engine::Scene;
using engine::SceneBuildContext;
using engine::SceneObject;
using enginetest::AddRecorder;
using Journal = std::vector<std::string>;

class SceneLoading : public ::testing::Test {
protected:
    // Registering only stores the builders. They run when their scene is loaded, which is why they
    // capture this and why the journal is still empty when a test begins.
    SceneLoading() {
        auto& registry = engine.Scenes().Registry();
        registry.Register(0, "Boot", [this](SceneBuildContext& build) {
            AddRecorder(build.GetScene().CreateObject("Loading"), journal, "boot");
        });
        registry.Register(1, "MainMenu", [this](SceneBuildContext& build) {
            AddRecorder(build.GetScene().CreateObject("Menu"), journal, "menu");
        });
        // A level whose load has three further steps of work, as a level that bakes its
        // navigation mesh while the loading bar fills.
        registry.Register(2, "Level", [this](SceneBuildContext& build) {
            SceneObject& root = build.GetScene().CreateObject("Level");
            AddRecorder(root, journal, "level");
            for (int i = 0; i < 3; ++i) {
                // The step runs after this loop has ended, so i is captured by value. A reference
                // would point at a variable that is gone.
                build.AddWork("bake " + std::to_string(i),
                              [this, i] { journal.push_back("work" + std::to_string(i)); });
            }
        });
    }

    // Gives Scene::kUntitledIndex until a first load has taken effect.
    int ActiveIndex() { return engine.Scenes().ActiveScene().BuildIndex(); }

    Journal journal;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
};

TEST_F(SceneLoading, DirectLoadTakesEffectAtTheNextFrameBoundary) {
    // True means that the request was accepted, not that the scene is there: the index is
    // unchanged until the Step below.
    ASSERT_TRUE(engine.Scenes().LoadScene(0));
    EXPECT_EQ(ActiveIndex(), Scene::kUntitledIndex) << "never under the caller's feet";
    EXPECT_TRUE(journal.empty());
    engine.Step(0.02f);
    EXPECT_EQ(ActiveIndex(), 0);
    // One Step carries the new scene through its whole first frame, from Wake to LateUpdate, and
    // the exact comparison also fixes the order.
    EXPECT_EQ(journal, (Journal{"boot.Wake", "boot.Enable", "boot.Start", "boot.Update",
                                "boot.LateUpdate"}));
}

TEST_F(SceneLoading, SingleLoadReplacesEveryLoadedSceneButKeptObjects) {
    engine.Scenes().LoadScene(0);
    engine.Step(0.02f);
    SceneObject& kept = engine.CreateObject("GameData");
    AddRecorder(kept, journal, "kept");
    // Has to come before the Single load below, which destroys what is not kept.
    kept.KeepAcrossLoads();
    engine.Scenes().LoadScene(1, LoadSceneMode::Additive);
    engine.Step(0.02f);
    // Boot and MainMenu make two. The place that holds kept objects is not counted, or this would
    // be three.
    EXPECT_EQ(engine.Scenes().SceneCount(), 2u);

    // Leaves in the journal only what the Step of the Single load writes, so the counts below are
    // about that one frame.
    journal.clear();
    engine.Scenes().LoadScene(2);
    engine.Step(0.02f);
    EXPECT_EQ(engine.Scenes().SceneCount(), 1u);
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "boot.Destroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "menu.Destroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "kept.Disable"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "kept.Update"), 1)
        << "kept objects go on updating";
    // Comparing addresses shows that the same object survived, not a copy of it under the same
    // name.
    EXPECT_EQ(engine.Find("GameData"), &kept);
}

TEST_F(SceneLoading, AsyncProgressRisesWithEachStepOfWorkAndReachesOneOnActivation) {
    const auto operation = engine.Scenes().LoadSceneAsync(2);
    // Set before the first Step, so that the load stops short of activation however many frames go
    // by.
    operation->SetAllowSceneActivation(false);
    EXPECT_EQ(operation->Progress(), 0.0f);

    std::vector<float> progress;
    for (int frame = 0; frame < 6; ++frame) {
        engine.Step(0.02f);
        progress.push_back(operation->Progress());
        EXPECT_FALSE(operation->IsDone());
    }
    // Loading fills the range up to 0.9 and activation the rest. The three bakes and the build
    // itself are four equal shares of 0.9 / 4 = 0.225, one each frame, so frame 4 reaches 0.9 and
    // frames 5 and 6 stay there, waiting for permission.
    const std::vector<float> expected{0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f};
    ASSERT_EQ(progress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(progress[i], expected[i], 1e-6f) << "frame " << i + 1;
    }
    EXPECT_EQ(ActiveIndex(), Scene::kUntitledIndex);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "level.Wake"), 0)
        << "nothing wakes before activation";
    EXPECT_EQ((Journal(journal.begin(), journal.begin() + 3)),
              (Journal{"work0", "work1", "work2"}));

    operation->SetAllowSceneActivation(true);
    // With the work already done, a single Step is enough to activate the scene, finish the
    // operation and start its objects.
    engine.Step(0.02f);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->Progress(), 1.0f);
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "level.Start"), 1);
}

TEST_F(SceneLoading, AsyncActivationReplacesLoadedScenesWhileKeptObjectsSurvive) {
    engine.Scenes().LoadScene(1);
    engine.Step(0.02f);
    SceneObject& music = engine.CreateObject("Music");
    music.KeepAcrossLoads();
    // A Ref turns false once its object is destroyed, so it can be tested after the load, when a
    // plain pointer to the menu would dangle.
    const Ref<SceneObject> menu(engine.Find("Menu"));
    // Without a live menu here, the check that it is gone at the end would prove nothing.
    ASSERT_TRUE(menu);

    const auto operation = engine.Scenes().LoadSceneAsync("Level");
    // The menu is checked before each Step, so it is seen alive right up to the Step that
    // completes the load. That same Step both removes it and brings in the level.
    while (!operation->IsDone()) {
        EXPECT_TRUE(menu) << "the old scene stays until the new one activates";
        engine.Step(0.02f);
    }
    EXPECT_FALSE(menu);
    EXPECT_EQ(engine.Find("Music"), &music);
    EXPECT_NE(engine.Find("Level"), nullptr);
}

TEST_F(SceneLoading, SceneLoadedIsRaisedAfterTheSceneHasWoken) {
    std::vector<std::string> loaded;
    engine.Scenes().SceneLoaded.AddClosure([&](Scene& scene, LoadSceneMode) {
        loaded.push_back(scene.Name());
        // Checked inside the handler, because only there does the journal show what had happened
        // at the moment of the event. After the Step the menu would have woken either way.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "menu.Wake"), 1);
    });
    engine.Scenes().LoadScene(1);
    engine.Step(0.02f);
    // Also proves that the handler ran, and just once. If it were never called, the check inside
    // it would pass unnoticed.
    EXPECT_EQ(loaded, (std::vector<std::string>{"MainMenu"}));
}

TEST_F(SceneLoading, UnknownScenesLogOneLineAndChangeNothing) {
    engine::LogCapture log;
    EXPECT_FALSE(engine.Scenes().LoadScene(14));
    // Even a refused request returns an operation, already done and failed, so a caller that loops
    // until IsDone ends at once instead of waiting for ever.
    const auto operation = engine.Scenes().LoadSceneAsync("Nowhere");
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->Failed());
    // A Step gives any request left behind the chance to act; the untitled scene must still be
    // active after it.
    engine.Step(0.02f);
    EXPECT_EQ(ActiveIndex(), Scene::kUntitledIndex);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"No scene has build index 14",
                                                     "No scene is named \"Nowhere\""}));
}

TEST_F(SceneLoading, RegistryRefusesTakenIndicesAndNames) {
    engine::LogCapture log;
    auto& registry = engine.Scenes().Registry();
    const auto noop = [](SceneBuildContext&) {};
    // Three separate reasons to refuse: index 1 is taken, the name Boot is taken although 7 is
    // free, and -3 is negative. Each logs a line, while the accepted scene logs none, which gives
    // the three lines counted below.
    EXPECT_FALSE(registry.Register(1, "Other", noop));
    EXPECT_FALSE(registry.Register(7, "Boot", noop));
    EXPECT_FALSE(registry.Register(-3, "Negative", noop));
    EXPECT_TRUE(registry.Register(3, "LevelLoading", noop));
    EXPECT_EQ(registry.Find("LevelLoading")->buildIndex, 3);
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(SceneLoading, BuilderFieldsAreSetBeforeWake) {
    struct Counter : engine::Component {
        int target = 0;
        // Starts at -1 so that a component that never woke can be told from one that woke with
        // target still 0.
        int seenAtWake = -1;
        void OnWake() override { seenAtWake = target; }
    };
    engine.Scenes().Registry().Register(5, "GunShop", [](SceneBuildContext& build) {
        SceneObject& object = build.GetScene().CreateObject("Shop");
        auto& counter = object.AddComponent<Counter>();
        counter.target = 30;  // set after AddComponent, as a builder does
    });
    engine.Scenes().LoadScene(5);
    engine.Step(0.02f);
    // 30 means that Wake waited for the builder to return. Had it run inside AddComponent, the
    // value would be 0.
    EXPECT_EQ(engine.FindObjectOfType<Counter>()->seenAtWake, 30);
}

TEST_F(SceneLoading, ARootKeptAcrossLoadsInItsWakeDoesNotStopTheRestWaking) {
    // Leaves the scene's own roots while the scene is still waking them, so the set being walked
    // changes under the walk.
    struct KeepsItself : engine::Component {
        void OnWake() override { GetSceneObject().KeepAcrossLoads(); }
    };
    engine.Scenes().Registry().Register(6, "Results", [this](SceneBuildContext& build) {
        // Created first on purpose. If waking went by index over a list that shrank here, Win
        // would slide into Music's place and be skipped.
        build.GetScene().CreateObject("Music").AddComponent<KeepsItself>();
        AddRecorder(build.GetScene().CreateObject("Win"), journal, "win");
        // The recorder sits on a child, so its Wake also shows that waking goes down below the
        // roots.
        AddRecorder(build.GetScene().CreateObject("Lose").CreateChild("Dialog"), journal, "lose");
    });
    engine.Scenes().LoadScene(6);
    engine.Step(0.02f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "win.Wake"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "lose.Wake"), 1);
    EXPECT_TRUE(engine.Scenes().KeptAcrossLoads().Find("Music") != nullptr);
}

TEST_F(SceneLoading, AStepMayAddFurtherStepsToItsLoad) {
    engine.Scenes().Registry().Register(7, "Baked", [this](SceneBuildContext& build) {
        // The step uses build after the builder has returned, so the context must live as long as
        // the load's steps.
        build.AddWork("first", [this, &build] {
            journal.push_back("first");
            for (int i = 0; i < 8; ++i) {  // enough to move the list of steps
                build.AddWork("more", [this] { journal.push_back("more"); });
            }
        });
    });
    // Both ways of loading must run the added steps. The direct load has one Step for all nine,
    // while the async one may spread them over frames. The second round loads the scene over
    // itself, which builds it afresh.
    for (const bool async : {false, true}) {
        journal.clear();
        if (async) {
            const auto operation = engine.Scenes().LoadSceneAsync(7);
            while (!operation->IsDone()) {
                engine.Step(0.02f);
            }
        } else {
            engine.Scenes().LoadScene(7);
            engine.Step(0.02f);
        }
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "first"), 1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "more"), 8);
    }
}

}  // namespace
