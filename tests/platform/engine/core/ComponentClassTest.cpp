// Lookups of components by type answer as dynamic_cast would, for every kind of class
// relation, however often the same question is asked.

#include "platform/engine/core/ComponentClass.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace {

using engine::SceneObject;

struct Shape : engine::Component {};
struct Round : Shape {};
struct Square final : Shape {};
struct Other final : engine::Component {};
// An interface beside Component, first in the base list: its part sits at another address
// than the Component part.
struct Shouts {
    virtual ~Shouts() = default;
    virtual int Loudness() const = 0;
};
struct Loud final : Shouts, Round {
    int Loudness() const override { return 11; }
};

TEST(ComponentClass, LookupsAnswerAsTheClassRelationsSay) {
    engine::Engine engine;
    // Many objects, so each question is asked again of every class once its answer is known.
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 4; ++i) {
        SceneObject& object = engine.CreateObject("Thing");
        object.AddComponent<Other>();
        object.AddComponent<Square>();
        object.AddComponent<Loud>();
        object.AddComponent<Round>();
        objects.push_back(&object);
    }
    for (SceneObject* object : objects) {
        EXPECT_EQ(object->GetComponents<engine::Component>().size(), 4u);
        EXPECT_EQ(object->GetComponents<Shape>().size(), 3u) << "a base finds every kind of it";
        EXPECT_EQ(object->GetComponents<Round>().size(), 2u);
        EXPECT_EQ(object->GetComponents<Square>().size(), 1u);
        EXPECT_EQ(object->GetComponents<Other>().size(), 1u);
        ASSERT_NE(object->GetComponent<Shouts>(), nullptr);
        EXPECT_EQ(object->GetComponent<Shouts>()->Loudness(), 11);
        Loud* loud = object->GetComponent<Loud>();
        ASSERT_NE(loud, nullptr);
        EXPECT_EQ(object->GetComponent<Shouts>(), static_cast<Shouts*>(loud))
            << "the interface part, not the component's address";
        EXPECT_EQ(object->GetComponent<Round>(), static_cast<Round*>(loud))
            << "in the order they were added";
        EXPECT_EQ(object->GetComponent<const Square>(), object->GetComponent<Square>());
    }
    // A type no component of the scene is never found.
    struct Absent : engine::Component {};
    EXPECT_EQ(objects[0]->GetComponent<Absent>(), nullptr);
    EXPECT_TRUE(engine.FindObjectsOfType<Absent>().empty());
    EXPECT_EQ(engine.FindObjectsOfType<Shape>().size(), 12u);
}

TEST(ComponentClass, EveryClassHasItsOwnNumber) {
    EXPECT_EQ(engine::component_class::Of<Round>(), engine::component_class::Of<Round>());
    EXPECT_NE(engine::component_class::Of<Round>(), engine::component_class::Of<Square>());
    EXPECT_NE(engine::component_class::Of<Round>(), engine::component_class::Of<Loud>());
}

}  // namespace
