/*
 * Checks the generic singleton base through a small Probe type: creation on first read, copies
 * that remove their own object, and a destroyed instance counting as gone at once. Probe's static
 * counter rises when a component reaches its own wake work, which separates accepted instances
 * from rejected copies. Static state outlives each engine, so the fixtures reset what they use in
 * SetUp. engine.Step frees destroyed objects, so checks before it ask IsBeingDestroyed and checks
 * after it look for empty Refs.
 */
#include "game/state/GenericSingletonClass.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"

namespace {

using engine::Engine;
using engine::Ref;
using engine::SceneBuildContext;
using engine::SceneObject;

constexpr float kFrame = 1.0f / 60.0f;

// A singleton of the tests' own, so the base is watched without GameData's fields in the way;
// it counts how often a component's own wake work ran.
class Probe final : public game::GenericSingletonClass<Probe> {
public:
    inline static int singletonWakes = 0;

protected:
    // Reached when the base accepts the component as the instance; a rejected copy is destroyed
    // without getting here.
    void OnSingletonWake() override { ++singletonWakes; }
};

// Reads the instance in its own wake, before the Probe after it on the same object has woken.
class EarlyReader final : public engine::Component {
public:
    inline static Ref<Probe> saw;

    void OnWake() override { saw = Probe::Instance(); }
};

class GenericSingletonClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::singletonWakes = 0;
        EarlyReader::saw.Reset();
    }
    std::size_t ProbeCount() const {
        return engine.FindObjectsOfType<Probe>(/*includeInactive=*/true).size();
    }

    Engine engine;
};

TEST_F(GenericSingletonClassTest, CreatedObjectIsNamedAfterTheTypeAndACopyNeverRunsItsOwnWake) {
    const Ref<Probe> probe(Probe::Instance());
    EXPECT_EQ(probe->Name(), "Probe");
    EXPECT_EQ(Probe::singletonWakes, 1);

    SceneObject& extra = engine.CreateObject("Extra");
    extra.AddComponent<Probe>();

    // The copy is marked at its wake but not yet freed, so the plain reference can still be used
    // until the step.
    EXPECT_TRUE(extra.IsBeingDestroyed()) << "a copy destroys its own object when it wakes";
    EXPECT_EQ(Probe::singletonWakes, 1);
    // Taken while the object exists, because `extra` dangles after the step and the Ref then reads
    // false.
    const Ref<SceneObject> extraRef(extra);
    engine.Step(kFrame);
    EXPECT_FALSE(extraRef);
    EXPECT_EQ(Probe::Instance().GetHandle(), probe.GetHandle());
}

TEST_F(GenericSingletonClassTest, CopyOnAnInactiveObjectIsPassedOverAndGoesWhenActivated) {
    SceneObject& dormant = engine.CreateObject("Dormant");
    // Deactivated before the component is added, which delays the Probe's wake until
    // SetActive(true).
    dormant.SetActive(false);
    dormant.AddComponent<Probe>();

    const Ref<Probe> probe(Probe::Instance());

    // The lookup passes over the sleeping copy, so the read had to create an object of its own.
    EXPECT_NE(&probe->GetSceneObject(), &dormant);
    EXPECT_EQ(probe->Name(), "Probe");
    dormant.SetActive(true);
    EXPECT_TRUE(dormant.IsBeingDestroyed());
    EXPECT_EQ(Probe::Instance().GetHandle(), probe.GetHandle());
    // The one wake belongs to the created Probe; the activated copy was turned away before its own
    // wake work.
    EXPECT_EQ(Probe::singletonWakes, 1);
}

TEST_F(GenericSingletonClassTest, ComponentTakenBeforeItWokeDestroysItsObjectAndNextReadMakesNew) {
    Ref<Probe> placed;
    Ref<SceneObject> menu;
    ASSERT_TRUE(engine.Scenes().Registry().Register(0, "Menu", [&](SceneBuildContext& build) {
        SceneObject& object = build.GetScene().CreateObject("Menu");
        // Added before the Probe so that it wakes first and reads the instance while the Probe has
        // not woken.
        object.AddComponent<EarlyReader>();
        placed = object.AddComponent<Probe>();
        menu = object;
    }));
    ASSERT_TRUE(engine.Scenes().LoadScene(0));

    engine.Step(kFrame);

    EXPECT_EQ(EarlyReader::saw.GetHandle(), placed.GetHandle()) << "the lookup took the placed one";
    EXPECT_FALSE(menu) << "which found itself as the instance when it woke";
    // The placed Probe never got to its wake work, so the next read has to create one and brings
    // the counter to 1.
    EXPECT_EQ(Probe::singletonWakes, 0);
    const Probe& fresh = Probe::Instance();
    EXPECT_EQ(fresh.Name(), "Probe");
    EXPECT_TRUE(fresh.GetSceneObject().GetScene().IsKeptAcrossLoads());
    EXPECT_EQ(Probe::singletonWakes, 1);
    EXPECT_EQ(ProbeCount(), 1u);
}

// One way to destroy a Probe; the captureless lambdas below convert to this function pointer.
struct Destruction {
    const char* label;
    void (*destroy)(Engine&, Probe&);
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Destruction& testCase, std::ostream* out) {
    *out << testCase.label;
}

class GenericSingletonClassDestroyed : public ::testing::TestWithParam<Destruction> {
protected:
    void SetUp() override { Probe::singletonWakes = 0; }

    Engine engine;
};

// The results screen clears the kept objects; a read in that same frame must not hand out the
// doomed instance.
TEST_P(GenericSingletonClassDestroyed, InstanceCountsAsGoneInTheFrameItIsDestroyed) {
    const Ref<Probe> old(Probe::Instance());
    GetParam().destroy(engine, *old);

    const Ref<Probe> fresh(Probe::Instance());

    EXPECT_NE(fresh.GetHandle(), old.GetHandle());
    EXPECT_FALSE(fresh->IsBeingDestroyed());
    // One wake for the old Probe plus one for the fresh one.
    EXPECT_EQ(Probe::singletonWakes, 2) << "the fresh one became the instance when it woke";
    // The old instance is freed here, after the fresh one took over; its going must not clear the
    // new instance.
    engine.Step(kFrame);
    EXPECT_FALSE(old);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(Probe::Instance().GetHandle(), fresh.GetHandle());
    EXPECT_EQ(engine.FindObjectsOfType<Probe>(/*includeInactive=*/true).size(), 1u);
}

// Destroying just the component leaves its object in place, so the instance has to be judged by
// the component as well as by its object.
INSTANTIATE_TEST_SUITE_P(
    How, GenericSingletonClassDestroyed,
    ::testing::Values(Destruction{"ItsObject",
                                  [](Engine& e, Probe& p) { e.Destroy(p.GetSceneObject()); }},
                      Destruction{"TheComponentAlone", [](Engine& e, Probe& p) { e.Destroy(p); }}),
    [](const ::testing::TestParamInfo<Destruction>& testCase) {
        return std::string(testCase.param.label);
    });

}  // namespace
