/*
 * Runs a real engine and checks what can be seen from outside. In the frame-order tests, hooks of
 * components and systems append a word to one journal, and the test compares the whole journal
 * with the expected order. Those tests step once to get start-up entries out of the way, clear the
 * journal, then step again with a fixed time. The other tests cover object lookup, reparenting,
 * shutdown, and services that the engine builds on request. A journal or flag written during
 * shutdown is declared before the engine, so that it is still alive when the engine's destructor
 * runs the last hooks.
 */
#include "platform/engine/core/Engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/core/MainThread.h"
#include "tests/platform/engine/core/Recorder.h"

namespace {

using engine::Engine;
using engine::SceneObject;
using Journal = std::vector<std::string>;

// Records the frame's phases in the order the engine runs them.
struct PhaseRecorder : engine::Component {
    // Not owned, and the hooks use it without a null check. The initialiser passed to AddComponent
    // has to set it, and the journal has to outlive the component.
    Journal* journal = nullptr;
    // CallLater finds its target by this string, so the name has to be exposed before a test
    // schedules "Due".
    void OnWake() override { Expose("Due", &PhaseRecorder::Due); }
    void OnStart() override { journal->push_back("start"); }
    void OnPhysicsStep() override { journal->push_back("physics"); }
    void OnUpdate() override { journal->push_back("update"); }
    void OnLateUpdate() override { journal->push_back("late"); }
    void OnDestroy() override { journal->push_back("destroyed"); }
    void Due() { journal->push_back("call"); }
    // Marks two points of one frame. Started between frames, it writes nothing at first; the next
    // step logs "routine" after the delayed calls, then "endOfFrame" after rendering.
    engine::Routine Wait() {
        co_await engine::NextFrame();
        journal->push_back("routine");
        co_await engine::EndOfFrame();
        journal->push_back("endOfFrame");
    }
};

// Covers the phases that belong to systems and not to components. An instance lives on the test's
// stack and the engine refers to it there, so the test has to take it out again.
struct SystemRecorder : engine::EngineSystem {
    Journal* journal = nullptr;
    void OnPhysicsSimulate(float) override { journal->push_back("simulate"); }
    void OnInput() override { journal->push_back("input"); }
    void OnRender() override { journal->push_back("render"); }
};

TEST(EngineTest, OneFrameRunsItsPhasesInOrder) {
    Journal journal;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    SystemRecorder system;
    system.journal = &journal;
    engine.AddSystem(system);
    auto& probe = engine.CreateObject("Probe2").AddComponent<PhaseRecorder>(
        [&](PhaseRecorder& p) { p.journal = &journal; });
    engine.Step(0.02f);  // starts it
    journal.clear();
    probe.StartRoutine(probe.Wait());
    // A delay of zero does not call the method on the spot: "call" appears in the next step, after
    // the updates.
    probe.CallLater("Due", 0.0f);
    engine::MainThread::Post([&] { journal.push_back("posted"); });
    engine.Step(0.02f);
    // The component's physics hook comes before the simulation, and one step of 0.02 s gives one
    // physics step. Delayed calls and routines fall between the two kinds of update, so a late
    // update already sees their effects.
    EXPECT_EQ(journal, (Journal{"posted", "physics", "simulate", "input", "update", "call",
                                "routine", "late", "render", "endOfFrame"}));
    // The system is declared after the engine and is therefore destroyed first. Without this line
    // the engine would enter its shutdown with a reference to a dead object.
    engine.RemoveSystem(system);
}

// Holds the game while `holding` is set, as the ad bridge does while a full-screen ad is on
// screen.
struct Holder : SystemRecorder {
    bool holding = false;
    // The engine asks the system for its current answer, so setting the flag between two steps is
    // enough to start or end the hold.
    bool HoldsGame() const override { return holding; }
};

TEST(EngineTest, WhileASystemHoldsTheGameAStepOnlyRunsWhatWasPostedAndDraws) {
    Journal journal;
    Engine engine;
    Holder holder;
    holder.journal = &journal;
    engine.AddSystem(holder);
    auto& probe = engine.CreateObject("Probe").AddComponent<PhaseRecorder>(
        [&](PhaseRecorder& p) { p.journal = &journal; });
    engine.Step(0.02f);
    // Both clocks and the frame counter are noted before the hold, to be compared with their
    // values after it.
    const double gameTime = engine.GetTime().GameTime();
    const double realTime = engine.GetTime().RealTime();
    const auto frames = engine.GetTime().FrameCount();
    journal.clear();

    holder.holding = true;
    EXPECT_TRUE(engine.Held());
    // The call and the routine are both due at the next frame. They show that due work is kept
    // back during the hold and not lost, while the posted closure still gets through.
    probe.CallLater("Due", 0.0f);
    probe.StartRoutine(probe.Wait());
    engine::MainThread::Post([&] { journal.push_back("posted"); });
    engine.StepFrames(100, 0.02f);  // two seconds of an ad
    Journal held{"posted"};
    // The closure runs once, in the first of the 100 held steps, and each step draws once, which
    // makes 101 entries.
    held.insert(held.end(), 100, "render");
    EXPECT_EQ(journal, held);
    EXPECT_DOUBLE_EQ(engine.GetTime().GameTime(), gameTime);
    EXPECT_DOUBLE_EQ(engine.GetTime().RealTime(), realTime);
    EXPECT_EQ(engine.GetTime().FrameCount(), frames);

    // Let go: the game goes on from where it stood, with one frame's time.
    holder.holding = false;
    journal.clear();
    engine.Step(0.02f);
    // "posted" is missing because it already ran during the hold. The waiting call and routine
    // come in their usual places, as if the held steps had not happened.
    EXPECT_EQ(journal, (Journal{"physics", "simulate", "input", "update", "call", "routine",
                                "late", "render", "endOfFrame"}));
    // Had the held time been saved up, the clock would now be 2.02 s ahead instead of 0.02 s.
    EXPECT_NEAR(engine.GetTime().GameTime(), gameTime + 0.02, 1e-6);
    engine.RemoveSystem(holder);
}

TEST(EngineTest, LookupsFindActiveObjectsByTagNameAndType) {
    Engine engine;
    // Created first and given the same name and tag as the real player, so a search that ignored
    // the active state would return this one.
    SceneObject& hidden = engine.CreateObject("Player");
    hidden.SetTag("Player");
    hidden.SetActive(false);
    SceneObject& ui = engine.CreateObject("Canvas");
    SceneObject& manager = ui.CreateChild("Manager");
    manager.SetTag("CustomUI");
    SceneObject& player = engine.CreateObject("Player");
    player.SetTag("Player");
    struct Marker : engine::Component {};
    hidden.AddComponent<Marker>();

    EXPECT_EQ(engine.FindWithTag("Player"), &player) << "the first active one";
    EXPECT_EQ(engine.FindWithTag("CustomUI"), &manager);
    SceneObject& later = engine.CreateObject("Later");
    later.SetTag("CustomUI");
    EXPECT_EQ(engine.FindWithTag("CustomUI"), &manager) << "depth first: an earlier root's child";
    // With the earlier match inactive, the search goes on to the next root instead of giving up.
    manager.SetActive(false);
    EXPECT_EQ(engine.FindWithTag("CustomUI"), &later);
    manager.SetActive(true);
    EXPECT_EQ(engine.FindWithTag("MoreCoinsWindow"), nullptr);
    // Two objects carry the tag, but one of them is inactive.
    EXPECT_EQ(engine.FindAllWithTag("Player").size(), 1u);
    // A path with a slash is followed from a root, while a bare name also finds an object further
    // down.
    EXPECT_EQ(engine.Find("Canvas/Manager"), &manager);
    EXPECT_EQ(engine.Find("Manager"), &manager);
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), nullptr);
    EXPECT_NE(engine.FindObjectOfType<Marker>(/*includeInactive=*/true), nullptr);
    EXPECT_EQ(manager.Path(), "Canvas/Manager");
}

TEST(EngineTest, ReparentingKeepsTheWorldPoseAndRefusesCycles) {
    Engine engine;
    SceneObject& parent = engine.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    SceneObject& object = engine.CreateObject("Object");
    // The object lies 5 units along world +Z from the parent. Turned by 90 degrees, the parent has
    // its own +X along world -Z, so the same place reads as local x = -5.
    object.GetTransform().SetPosition({10, 0, 5});
    object.SetParent(&parent);
    const engine::Vector3 world = object.GetTransform().Position();
    EXPECT_NEAR(world.x, 10.0f, 1e-4f);
    EXPECT_NEAR(world.z, 5.0f, 1e-4f);
    EXPECT_NEAR(object.GetTransform().LocalPosition().x, -5.0f, 1e-4f)
        << "parent faces +X, so +Z is its left";

    engine::LogCapture log;
    // The object is already a child of the parent, so this would close a loop. The call changes
    // nothing and writes one log line.
    parent.SetParent(&object);
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(EngineTest, ShutdownDestroysEverythingKeptObjectsIncluded) {
    Journal journal;
    {
        // The inner scope ends the engine's life before the journal is compared.
        Engine engine;
        SceneObject& kept = engine.CreateObject("Kept");
        enginetest::AddRecorder(kept, journal, "kept");
        kept.KeepAcrossLoads();
        enginetest::AddRecorder(engine.CreateObject("Plain"), journal, "plain");
        engine.Step(0.02f);
        journal.clear();
    }
    // The kept object was made first but goes last, after the plain one. Each recorder is disabled
    // before it is destroyed.
    EXPECT_EQ(journal, (Journal{"plain.Disable", "plain.Destroy", "kept.Disable", "kept.Destroy"}));
    EXPECT_EQ(Engine::TryCurrent(), nullptr);
}

// Service builds the type with the engine as its argument, hence the constructor's signature.
struct CounterService : engine::EngineSystem {
    explicit CounterService(Engine& e) : owner(e) {}
    void OnInput() override { ++frames; }
    Engine& owner;
    int frames = 0;
};

TEST(EngineTest, ServicesAreMadeOnceOnFirstUseAndTakePartInTheFrame) {
    Engine engine;
    // FindService looks without creating, so it gives null until Service has been called once.
    EXPECT_EQ(engine.FindService<CounterService>(), nullptr);
    CounterService& service = engine.Service<CounterService>();
    EXPECT_EQ(&engine.Service<CounterService>(), &service);
    EXPECT_EQ(&service.owner, &engine);
    engine.StepFrames(3);
    // No AddSystem call is needed: making the service also enters it into the frame.
    EXPECT_EQ(service.frames, 3);
}

// A component that reaches a service while it is being torn down at shutdown.
struct UsesServiceOnDestroy : engine::Component {
    bool* reached = nullptr;
    // FindService makes nothing, so a service that had already gone would show up here as null and
    // not be built anew.
    void OnDestroy() override { *reached = GetEngine().FindService<CounterService>() != nullptr; }
};

TEST(EngineTest, ServicesOutliveTheScenesAtShutdown) {
    bool reached = false;
    {
        Engine engine;
        engine.Service<CounterService>();
        // No step is taken. The flag can become true only through OnDestroy, which runs as the
        // engine leaves its scope.
        engine.CreateObject("User").AddComponent<UsesServiceOnDestroy>(
            [&](UsesServiceOnDestroy& u) { u.reached = &reached; });
    }
    EXPECT_TRUE(reached);
}

struct LateService : engine::EngineSystem {
    explicit LateService(Engine&) {}
    void OnInput() override { ++inputs; }
    int inputs = 0;
};
// Each N is a separate type and so gets a service of its own.
template <int N>
struct NumberedService : engine::EngineSystem {
    explicit NumberedService(Engine&) {}
};
// Makes further services from its own input hook, as a click handler reaching a service
// for the first time does.
struct MakesServices : engine::EngineSystem {
    explicit MakesServices(Engine& e) : owner(e) {}
    // In the first frame these calls add five systems while the input pass is still running, so
    // the pass has to cope with its list growing. In later frames they return the existing
    // services.
    void OnInput() override {
        owner.Service<NumberedService<1>>();
        owner.Service<NumberedService<2>>();
        owner.Service<NumberedService<3>>();
        owner.Service<NumberedService<4>>();
        owner.Service<LateService>();
    }
    Engine& owner;
};

TEST(EngineTest, AHookMayMakeNewServicesMidFrame) {
    Engine engine;
    engine.Service<MakesServices>();
    engine.Step(0.02f);
    // This call returns the service made during the step. One made here for the first time would
    // still have a count of 0.
    EXPECT_EQ(engine.Service<LateService>().inputs, 1) << "a service made in the pass joins it";
    engine.Step(0.02f);
    EXPECT_EQ(engine.Service<LateService>().inputs, 2);
}

}  // namespace
