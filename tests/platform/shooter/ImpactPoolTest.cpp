/*
 * Checks how the impact pool hands out effect objects: it makes new ones up to a capacity, reuses
 * those that have switched off, and moves showing ones when none is free. The tests compare object
 * addresses and count factory calls to tell reuse from creation.
 */
#include "platform/shooter/ImpactPool.h"

#include <gtest/gtest.h>

#include "platform/engine/core/Engine.h"
#include "platform/shooter/PooledImpact.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using shooter::ImpactPool;

class Impacts : public ::testing::Test {
protected:
    SceneObject& Spawn(float x, SceneObject* parent = nullptr) {
        return pool.Spawn("dust", {x, 0, 0}, engine::Quaternion::Identity(), parent);
    }
    void RunFor(double seconds) { engine.RunFor(seconds, 1.0f / 60.0f); }

    // Declared before pool, whose reference comes from this engine's services.
    engine::Engine engine;
    ImpactPool& pool = engine.Service<ImpactPool>();
    int made = 0;
};

TEST_F(Impacts, ReusesSwitchedOffInstancesAndMovesShowingOnesInTurnAtCapacity) {
    pool.Register(
        "dust",
        [this](engine::Engine& e) -> SceneObject& {
            ++made;
            return e.CreateObject("dust");
        },
        2, 1.0f);
    SceneObject& a = Spawn(1);
    SceneObject& b = Spawn(2);
    EXPECT_NE(&a, &b);
    // The capacity of 2 is reached, so no third object is made: spawn 3 takes a and spawn 4 takes
    // b, in the order they were placed.
    EXPECT_EQ(&Spawn(3), &a) << "both showing: the first placed moves";
    EXPECT_EQ(&Spawn(4), &b);
    EXPECT_EQ(made, 2);
    EXPECT_FLOAT_EQ(a.GetTransform().Position().x, 3.0f);

    RunFor(1.1);
    EXPECT_FALSE(a.ActiveSelf()) << "switched off after its lifetime";
    EXPECT_FALSE(b.ActiveSelf());
    SceneObject& again = Spawn(5);
    EXPECT_TRUE(again.ActiveSelf());
    EXPECT_EQ(made, 2);
    EXPECT_EQ(again.GetComponent<shooter::PooledImpact>()->Age(), 0.0f) << "a fresh lifetime";
}

TEST_F(Impacts, AnInstanceThatWentWithItsParentIsReplaced) {
    SceneObject& enemy = engine.CreateObject("Enemy");
    // Nothing registered "dust" in this test, yet the pool still supplies an instance.
    SceneObject& blood = Spawn(1, &enemy);
    EXPECT_EQ(blood.Parent(), &enemy);
    EXPECT_FLOAT_EQ(blood.GetTransform().Position().x, 1.0f) << "world pose kept";
    engine.Destroy(enemy);
    RunFor(0.05);
    EXPECT_EQ(pool.InstanceCount("dust"), 0u);
    EXPECT_EQ(Spawn(2).Parent(), nullptr);
    EXPECT_EQ(pool.InstanceCount("dust"), 1u);
}

}  // namespace
