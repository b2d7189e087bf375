#pragma once

#include <string_view>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace shooter {

// Finds the game's side of a call: the first live component of the object with `tag` that
// implements the framework's interface `I`. nullptr when the object or the component is
// missing.
class GameLookup {
public:
    template <typename I>
    static I* OnTagged(engine::Engine& engine, std::string_view tag) {
        engine::SceneObject* object = engine.FindWithTag(tag);
        return object != nullptr ? On<I>(*object) : nullptr;
    }

    template <typename I>
    static engine::Component* ComponentOnTagged(engine::Engine& engine, std::string_view tag) {
        engine::SceneObject* object = engine.FindWithTag(tag);
        return object != nullptr ? ComponentOf<I>(*object) : nullptr;
    }

    template <typename I>
    static I* On(const engine::SceneObject& object) {
        engine::Component* component = ComponentOf<I>(object);
        return component != nullptr ? dynamic_cast<I*>(component) : nullptr;
    }

    // The object itself, then its parents.
    template <typename I>
    static I* InParents(const engine::SceneObject& object) {
        for (const engine::SceneObject* o = &object; o != nullptr; o = o->Parent()) {
            if (I* found = On<I>(*o)) {
                return found;
            }
        }
        return nullptr;
    }

    template <typename I>
    static engine::Component* ComponentOf(const engine::SceneObject& object) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            engine::Component& component = object.ComponentAt(i);
            if (component.TakesPart() && dynamic_cast<I*>(&component) != nullptr) {
                return &component;
            }
        }
        return nullptr;
    }
};

}  // namespace shooter
