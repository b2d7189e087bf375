/*
 * Follows references and lookups while an object goes from alive, to marked for destruction, to
 * freed. Destroy only marks; the next Step frees the object, after which its Refs read empty and
 * its slot can be taken by a new one. Conversions between Ref types and the fatal use of an empty
 * Ref are covered as well.
 */
#include "platform/engine/core/Object.h"

#include <gtest/gtest.h>

#include "platform/engine/core/Engine.h"

namespace {

using engine::Engine;
using engine::Ref;
using engine::SceneObject;

struct Marker : engine::Component {};
struct OtherMarker : engine::Component {};

TEST(RefTest, ReadsEmptyOnlyOnceTheObjectIsFreedAtTheEndOfTheFrame) {
    Engine engine;
    SceneObject& object = engine.CreateObject("Raptor");
    const Ref<SceneObject> ref(object);
    const Ref<Marker> marker(object.AddComponent<Marker>());
    engine.Destroy(object);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_TRUE(ref->IsBeingDestroyed());
    engine.Step(0.02f);
    EXPECT_FALSE(ref);
    // Only the object was destroyed, yet the Ref to its component goes empty with it.
    EXPECT_FALSE(marker);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST(RefTest, StaleHandleNeverReachesAnObjectThatReusesItsSlot) {
    Engine engine;
    const Ref<SceneObject> old(engine.CreateObject("First"));
    const engine::Handle oldHandle = old.GetHandle();
    engine.Destroy(*old.Get());
    engine.Step(0.02f);
    SceneObject& reused = engine.CreateObject("Second");
    // Without the same index the next check would prove nothing: the old Ref must read empty
    // although a live object now sits in its slot.
    EXPECT_EQ(reused.GetHandle().index, oldHandle.index) << "the freed slot is taken again";
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<SceneObject>(reused));
}

TEST(RefTest, ConvertsUpAndCastsDown) {
    Engine engine;
    Marker& marker = engine.CreateObject("Dino").AddComponent<Marker>();
    const Ref<engine::Component> base = Ref<Marker>(marker);
    EXPECT_EQ(engine::RefCast<Marker>(base).Get(), &marker);
    // A cast to a type the component does not have gives an empty Ref.
    EXPECT_FALSE(engine::RefCast<OtherMarker>(base));
    EXPECT_TRUE(Ref<Marker>() == nullptr);
}

#if GTEST_HAS_DEATH_TEST  // a process of its own: not in a browser's
TEST(RefDeathTest, FollowingAnEmptyRefStopsWithALogLine) {
    // The block runs in a child process, so ending it leaves the other tests running.
    EXPECT_DEATH(
        {
            const Ref<SceneObject> empty;
            (void)empty->Name();
        },
        "Ref<SceneObject> used after its object was destroyed");
}
#endif

TEST(LookupTest, ComponentsMarkedForDestructionAreNoLongerFound) {
    Engine engine;
    SceneObject& object = engine.CreateObject("Dino");
    Marker& marker = object.AddComponent<Marker>();
    const Ref<Marker> ref(marker);
    engine.Destroy(marker);
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), nullptr);
    EXPECT_TRUE(engine.FindObjectsOfType<Marker>().empty());
    EXPECT_EQ(object.GetComponent<Marker>(), &marker) << "its neighbours still reach it this frame";
    EXPECT_TRUE(ref) << "the Ref holds until the frame ends";
}

}  // namespace
