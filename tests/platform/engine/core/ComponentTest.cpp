/*
 * Fixes the order in which the engine calls a component's hooks, from waking to destruction.
 * Recorder components append their id and the hook's name to a shared journal, and the tests
 * compare that journal after direct calls and after whole frames. Activation, enabling and waking
 * are written at once, while Start, the updates and the freeing of destroyed objects happen inside
 * a frame. Several tests give a recorder a callback that changes the scene in the middle of a
 * hook.
 */
#include "platform/engine/core/Component.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "tests/platform/engine/core/Recorder.h"

namespace {

using engine::Engine;
using engine::Ref;
using engine::SceneObject;
using enginetest::AddRecorder;
using enginetest::Recorder;
using Journal = std::vector<std::string>;

constexpr float kFrame = 0.02f;  // one physics step per frame at the default fixed step

// Holds one engine and one journal per test, so tests share no objects or recorded calls.
class ComponentLifecycle : public ::testing::Test {
protected:
    // Runs one frame and returns what the journal gained in it.
    Journal Frame() {
        // Clearing first drops what setup or activation wrote, so the result holds this frame
        // alone. A test that checks calls made outside a frame has to clear the journal itself.
        journal.clear();
        engine.Step(kFrame);
        return journal;
    }

    Journal journal;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
};

TEST_F(ComponentLifecycle, CreatedInactiveWakesOnActivationThenStartsBeforeFirstUpdate) {
    SceneObject& object = engine.CreateObject("Enemy");
    object.SetActive(false);
    AddRecorder(object, journal, "a");
    EXPECT_TRUE(journal.empty()) << "nothing runs on an inactive object";
    EXPECT_TRUE(Frame().empty());

    object.SetActive(true);
    EXPECT_EQ(journal, (Journal{"a.Wake", "a.Enable"}));
    // Start runs after the frame's physics step and before the updates, so a component has no
    // PhysicsStep in the frame it starts; its first one comes in the next frame.
    EXPECT_EQ(Frame(), (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
    EXPECT_EQ(Frame(), (Journal{"a.PhysicsStep", "a.Update", "a.LateUpdate"}));
}

TEST_F(ComponentLifecycle, ParentDeactivationDisablesChildFirstAndReactivationDoesNotWakeAgain) {
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& child = parent.CreateChild("Child");
    AddRecorder(parent, journal, "p");
    AddRecorder(child, journal, "c");
    Frame();

    journal.clear();
    // Disabling goes from the child up and enabling from the parent down. The child's own flag
    // stays set, which is why reactivating the parent is enough to bring it back. Neither recorder
    // wakes or starts a second time.
    parent.SetActive(false);
    EXPECT_EQ(journal, (Journal{"c.Disable", "p.Disable"}));
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(Frame().empty()) << "inactive objects get no frame calls";

    journal.clear();
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"p.Enable", "c.Enable"}));
    EXPECT_EQ(Frame(), (Journal{"p.PhysicsStep", "c.PhysicsStep", "p.Update", "c.Update",
                                "p.LateUpdate", "c.LateUpdate"}));
}

TEST_F(ComponentLifecycle, ObjectDestroyedDuringItsOwnUpdateFinishesTheFrameSafely) {
    SceneObject& doomed = engine.CreateObject("Doomed");
    SceneObject& other = engine.CreateObject("Other");
    Recorder& recorder = AddRecorder(doomed, journal, "d");
    AddRecorder(other, journal, "o");
    Frame();

    recorder.onUpdate = [](Recorder& self) { Engine::Current().Destroy(self.GetSceneObject()); };
    // A Ref can be asked whether its object still exists, which the plain reference cannot once
    // the object is freed.
    const Ref<SceneObject> ref(doomed);
    // The doomed object finishes its Update but gets no LateUpdate. Its Disable and Destroy come
    // after the other object's LateUpdate, at the end of the frame.
    EXPECT_EQ(Frame(), (Journal{"d.PhysicsStep", "o.PhysicsStep", "d.Update", "o.Update",
                                "o.LateUpdate", "d.Disable", "d.Destroy"}));
    EXPECT_FALSE(ref) << "freed at the end of the frame";
    EXPECT_EQ(Frame(), (Journal{"o.PhysicsStep", "o.Update", "o.LateUpdate"}));
}

TEST_F(ComponentLifecycle, ObjectCreatedInAnotherCallbackStartsNextFrameNotMidLoop) {
    SceneObject& spawner = engine.CreateObject("Spawner");
    Recorder& recorder = AddRecorder(spawner, journal, "s");
    Frame();
    recorder.onUpdate = [this](Recorder& self) {
        self.onUpdate = nullptr;
        AddRecorder(engine.CreateObject("Spawned"), journal, "n");
    };

    // The new object wakes and is enabled inside the spawner's Update, but is left out of the rest
    // of that frame, even LateUpdate.
    EXPECT_EQ(Frame(),
              (Journal{"s.PhysicsStep", "s.Update", "n.Wake", "n.Enable", "s.LateUpdate"}));
    // The spawned object starts after the physics step, so it joins this frame from Update on.
    EXPECT_EQ(Frame(), (Journal{"s.PhysicsStep", "n.Start", "s.Update", "n.Update", "s.LateUpdate",
                                "n.LateUpdate"}));
}

TEST_F(ComponentLifecycle, DisabledComponentWakesButOnlyStartsOnceEnabled) {
    SceneObject& object = engine.CreateObject("Object");
    // Waking depends on the object being active, not on the component being enabled, so only Wake
    // is recorded here.
    Recorder& recorder = AddRecorder(object, journal, "a", /*enabled=*/false);
    EXPECT_EQ(journal, (Journal{"a.Wake"}));
    EXPECT_TRUE(Frame().empty());

    journal.clear();
    recorder.SetEnabled(true);
    EXPECT_EQ(journal, (Journal{"a.Enable"}));
    EXPECT_EQ(Frame(), (Journal{"a.Start", "a.Update", "a.LateUpdate"}));

    journal.clear();
    // Switching off and on between frames writes both calls at once. The start already done is
    // remembered, so the next frame opens with a physics step.
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    EXPECT_EQ(journal, (Journal{"a.Disable", "a.Enable"}));
    EXPECT_EQ(Frame(), (Journal{"a.PhysicsStep", "a.Update", "a.LateUpdate"})) << "no second start";
}

TEST_F(ComponentLifecycle, DestroyingAParentTearsDownChildrenFirst) {
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& child = parent.CreateChild("Child");
    AddRecorder(parent, journal, "p");
    AddRecorder(child, journal, "c");
    Frame();
    const Ref<SceneObject> childRef(child);

    // Destroy marks the whole subtree straight away but frees it at the end of the next frame, so
    // the child can still be reached through its Ref on the next line.
    engine.Destroy(parent);
    EXPECT_TRUE(childRef->IsBeingDestroyed());
    EXPECT_EQ(Frame(), (Journal{"c.Disable", "c.Destroy", "p.Disable", "p.Destroy"}))
        << "a destroyed object stops updating at once";
    EXPECT_FALSE(childRef);
}

TEST_F(ComponentLifecycle, DestroyingOneComponentLeavesItsObject) {
    SceneObject& object = engine.CreateObject("Object");
    Recorder& first = AddRecorder(object, journal, "a");
    AddRecorder(object, journal, "b");
    Frame();

    // The component stays in memory until the frame ends. It gets no more frame calls, and its
    // Disable and Destroy follow the last LateUpdate of its sibling.
    engine.Destroy(first);
    EXPECT_EQ(Frame(),
              (Journal{"b.PhysicsStep", "b.Update", "b.LateUpdate", "a.Disable", "a.Destroy"}));
    ASSERT_EQ(object.ComponentCount(), 1u);
    EXPECT_EQ(object.GetComponent<Recorder>()->id, "b");
}

TEST_F(ComponentLifecycle, ComponentThatNeverWokeIsNotToldOfItsDestruction) {
    SceneObject& object = engine.CreateObject("Object");
    object.SetActive(false);
    AddRecorder(object, journal, "a");
    // The object was inactive when the recorder was added, so Wake never ran, and neither Disable
    // nor Destroy is sent to balance it.
    engine.Destroy(object);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(ComponentLifecycle, ThrowingUpdateLogsOneLineAndTheFrameGoesOn) {
    engine::LogCapture log;
    SceneObject& bad = engine.CreateObject("Bad");
    SceneObject& good = engine.CreateObject("Good");
    Recorder& recorder = AddRecorder(bad, journal, "bad");
    AddRecorder(good, journal, "good");
    recorder.onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };

    // The exception costs only the rest of that one call: the other object still updates, and the
    // failing component still gets its LateUpdate.
    EXPECT_EQ(Frame(), (Journal{"bad.Start", "good.Start", "bad.Update", "good.Update",
                                "bad.LateUpdate", "good.LateUpdate"}));
    EXPECT_EQ(log.Count("Recorder.OnUpdate on \"Bad\" failed: boom"), 1u);
}

TEST_F(ComponentLifecycle, DeactivatingInOnEnableStopsActivatingTheRest) {
    SceneObject& object = engine.CreateObject("Object");
    object.SetActive(false);
    Recorder& first = AddRecorder(object, journal, "a");
    AddRecorder(object, journal, "b");
    SceneObject& child = object.CreateChild("Child");
    AddRecorder(child, journal, "c");
    first.onEnable = [](Recorder& self) {
        self.onEnable = nullptr;
        self.GetSceneObject().SetActive(false);
    };

    // The first recorder switches the object off from inside its own Enable, which disables it at
    // once. The activation under way then stops, so neither the second recorder nor the child's
    // ever wakes.
    object.SetActive(true);
    EXPECT_EQ(journal, (Journal{"a.Wake", "a.Enable", "a.Disable"}));
    EXPECT_FALSE(object.ActiveInHierarchy());
    EXPECT_FALSE(child.ActiveInHierarchy());
}

// Overrides a hook that is not called every frame, so its mask is expected to be empty.
struct OnlyWakes : engine::Component {
    void OnWake() override {}
};
struct Updates : engine::Component {
    void OnUpdate() override {}
};
// Overrides nothing itself; the hook it inherits must still be found.
struct UpdatesThroughBase : Updates {};

TEST_F(ComponentLifecycle, OnlyComponentsThatOverrideAFrameHookAreDispatched) {
    EXPECT_EQ(engine::HookMaskOf<OnlyWakes>(), 0);
    EXPECT_EQ(engine::HookMaskOf<Updates>(), engine::kHookUpdate);
    EXPECT_EQ(engine::HookMaskOf<UpdatesThroughBase>(), engine::kHookUpdate);

    SceneObject& object = engine.CreateObject("Object");
    object.AddComponent<OnlyWakes>();
    object.AddComponent<Updates>();
    object.AddComponent<UpdatesThroughBase>();
    Frame();
    // Two of the three components count: the one that overrides OnUpdate and the one that inherits
    // that override.
    EXPECT_EQ(engine.Dispatch().Count(engine::ComponentDispatch::kUpdate), 2u);
    EXPECT_EQ(engine.Dispatch().Count(engine::ComponentDispatch::kLateUpdate), 0u);
}

TEST_F(ComponentLifecycle, SetupRunsBeforeWake) {
    SceneObject& object = engine.CreateObject("Object");
    std::string seen;
    // The setup function runs on the new component before its Wake. Had Wake come first, neither
    // the id nor this callback would have been in place and the string would have stayed empty.
    Recorder& recorder = object.AddComponent<Recorder>([&](Recorder& r) {
        r.id = "configured";
        r.onWake = [&seen](Recorder& self) { seen = self.id; };
    });
    EXPECT_EQ(seen, "configured");
    EXPECT_TRUE(recorder.IsActiveAndEnabled());
}

}  // namespace
