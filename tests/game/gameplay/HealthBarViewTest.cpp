#include "game/gameplay/HealthBarView.h"

#include <gtest/gtest.h>

#include "platform/engine/core/Transform.h"
#include "platform/shooter/GameContract.h"
#include "tests/game/gameplay/EnemyFixture.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

// A creature's health bar turns its back to whichever object is the main camera now: the
// camera it followed may be destroyed, switched off or lose its tag, and the next one takes
// over from the following frame.
class HealthBarFacing : public gameplaytest::EnemyLevel {
protected:
    SceneObject& Camera(const char* name, Vector3 at) {
        SceneObject& camera = engine.CreateObject(name);
        camera.SetTag(shooter::contract::tags::MainCamera);
        camera.GetTransform().SetPosition(at);
        return camera;
    }
    // Whether the bar's front (-Z) faces a viewer at `eye`: its forward points away from it.
    static bool Faces(const SceneObject& bar, Vector3 eye) {
        const Vector3 away = (bar.GetTransform().Position() - eye).Normalized();
        return Vector3::Dot(bar.GetTransform().Forward(), away) > 0.99f;
    }
};

TEST_F(HealthBarFacing, TheBarFollowsTheCameraThatIsMainNow) {
    const auto parts = Enemy({.name = "Raptor", .mover = game::CreatureMover::None,
                                .health = 300,
                                .healthBar = true});
    ASSERT_NE(parts.healthCanvas, nullptr);
    const SceneObject& bar = *parts.healthCanvas;
    const Vector3 east{20.0f, 2.0f, 0.0f};
    const Vector3 north{0.0f, 2.0f, 20.0f};
    const Vector3 west{-20.0f, 2.0f, 0.0f};

    SceneObject& first = Camera("First Camera", east);
    Step();
    ASSERT_TRUE(Faces(bar, east));

    struct Case {
        const char* what;
        void (*leave)(SceneObject&);
    };
    const Case cases[] = {
        {"untagged", [](SceneObject& c) { c.SetTag("Untagged"); }},
        {"switched off", [](SceneObject& c) { c.SetActive(false); }},
        {"destroyed", [](SceneObject& c) { engine::Component::Destroy(c); }},
    };
    SceneObject* current = &first;
    bool toNorth = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 at = toNorth ? north : west;
        toNorth = !toNorth;
        SceneObject& next = Camera("Next Camera", at);
        c.leave(*current);
        Step();
        EXPECT_TRUE(Faces(bar, at)) << "turned to the camera now tagged main";
        current = &next;
    }
}

}  // namespace
