#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"

namespace engine {
class Engine;
}

namespace shooter {

// The pools of impact effects, by name ("blood" on a creature or a bot, "impact" on
// everything else). Bullets hit many times a second, so an effect is never made per hit: a
// pool keeps up to its capacity of instances, places a switched-off one, and when all are
// showing moves them again in turn. Instances belong to the scene they were made
// in and go with it; the pool forgets them then and makes new ones in the next scene.
class ImpactPool final : public engine::EngineSystem {
public:
    static constexpr std::size_t kDefaultCapacity = 24;
    static constexpr float kDefaultLifetime = 2.0f;

    // Makes one instance of an effect (its look: particles, a decal); the pool adds the
    // PooledImpact that switches it off again.
    using Factory = std::function<engine::SceneObject&(engine::Engine&)>;

    explicit ImpactPool(engine::Engine& engine) : engine_(engine) {}

    // Sets how the effect `name` is made and kept. An effect that was never registered is
    // made as an empty object named after it, with the default capacity and lifetime.
    void Register(std::string name, Factory factory, std::size_t capacity = kDefaultCapacity,
                  float lifetime = kDefaultLifetime);

    // Places an instance of `name` at `position` turned by `rotation`, under `parent` when
    // one is given (keeping that world pose), and shows it.
    engine::SceneObject& Spawn(std::string_view name, engine::Vector3 position,
                               engine::Quaternion rotation, engine::SceneObject* parent);

    // Live instances of `name`, showing or not.
    std::size_t InstanceCount(std::string_view name);

private:
    struct Pool {
        std::string name;
        Factory factory;
        std::size_t capacity = kDefaultCapacity;
        float lifetime = kDefaultLifetime;
        std::vector<engine::Ref<engine::SceneObject>> instances;
        std::size_t nextReuse = 0;
    };

    Pool& PoolFor(std::string_view name);
    static void Prune(Pool& pool);
    engine::SceneObject& Make(Pool& pool);

    engine::Engine& engine_;
    std::vector<Pool> pools_;
};

}  // namespace shooter
