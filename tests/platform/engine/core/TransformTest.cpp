#include "platform/engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace {

using engine::Engine;
using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A pen turned a quarter about y and doubled, a creature in it moved and turned again, and
// its head on top: world values compose through all three.
class TransformChain : public ::testing::Test {
protected:
    TransformChain()
        : pen(engine.CreateObject("Pen")),
          creature(pen.CreateChild("Creature")),
          head(creature.CreateChild("Head")) {
        pen.GetTransform().SetLocalPosition({10, 0, 0});
        pen.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
        pen.GetTransform().SetLocalScale({2, 2, 2});
        creature.GetTransform().SetLocalPosition({0, 0, 1});
        creature.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
        head.GetTransform().SetLocalPosition({0, 1, 1});
    }

    Engine engine;
    SceneObject& pen;
    SceneObject& creature;
    SceneObject& head;
};

TEST_F(TransformChain, WorldValuesComposeThroughEveryParent) {
    // The pen's +z is the world's +x, doubled: the creature stands 2 m further along x.
    ExpectNear(creature.GetTransform().Position(), {12, 0, 0});
    // Turned half round in all, the head's +z is the world's -z; its offset is doubled.
    ExpectNear(head.GetTransform().Position(), {12, 2, -2});
    ExpectNear(head.GetTransform().Forward(), {0, 0, -1});
    ExpectNear(head.GetTransform().LossyScale(), {2, 2, 2});
    ExpectNear(head.GetTransform().TransformPoint({0, 0, 1}), {12, 2, -4});
    ExpectNear(head.GetTransform().InverseTransformPoint({12, 2, -4}), {0, 0, 1});

    head.GetTransform().SetPosition({0, 5, 0});
    ExpectNear(head.GetTransform().Position(), {0, 5, 0});
    ExpectNear(head.GetTransform().LocalPosition(), {6, 2.5f, 0});
    head.GetTransform().SetRotation(Quaternion::Identity());
    ExpectNear(head.GetTransform().Forward(), {0, 0, 1});
}

// The parent's frame, composed once, gives what the transform's own world calls give, bit for
// bit, for a root and for a child deep in a chain.
TEST_F(TransformChain, TheParentFrameGivesTheTransformsOwnFigures) {
    for (SceneObject* object : {&pen, &creature, &head}) {
        Transform& transform = object->GetTransform();
        const Transform::Frame frame = transform.ParentFrame();
        EXPECT_EQ(frame.isWorld, object == &pen);
        EXPECT_TRUE(SameBits(frame.PointToWorld(transform.LocalPosition()), transform.Position()));
        EXPECT_TRUE(SameBits(frame.RotationToWorld(transform.LocalRotation()), transform.Rotation()));

        const Vector3 target{3.25f, -1.5f, 7.75f};
        const Quaternion turn = Quaternion::Euler(10, 200, -30);
        transform.SetPosition(target);
        transform.SetRotation(turn);
        const Vector3 local = transform.LocalPosition();
        const Quaternion localTurn = transform.LocalRotation();
        transform.SetLocalPosition(frame.PointToLocal(target));
        transform.SetLocalRotation(frame.RotationToLocal(turn));
        EXPECT_TRUE(SameBits(transform.LocalPosition(), local)) << object->Name();
        EXPECT_TRUE(SameBits(transform.LocalRotation(), localTurn)) << object->Name();
    }
}

TEST(TransformDepth, AChainDeeperThanOneWalkHoldsStillComposes) {
    Engine engine;
    SceneObject* at = &engine.CreateObject("Level0");
    for (int i = 1; i < 40; ++i) {
        at->GetTransform().SetLocalPosition({1, 0, 0});
        at = &at->CreateChild("Level" + std::to_string(i));
    }
    at->GetTransform().SetLocalPosition({1, 0, 0});
    ExpectNear(at->GetTransform().Position(), {40, 0, 0});
    at->GetTransform().SetPosition({0, 0, 0});
    ExpectNear(at->GetTransform().LocalPosition(), {-39, 0, 0});
}

}  // namespace
