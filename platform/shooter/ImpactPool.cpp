/*
 * Lends out scene objects by effect name and reuses them instead of making one per hit. Spawn
 * drops dead references first, then takes a switched-off instance, makes one if there is room, or
 * else takes a showing one in turn. The pruning has to come first, because the search that follows
 * uses each reference without a null check.
 */
#include "platform/shooter/ImpactPool.h"

#include <algorithm>

#include "platform/engine/core/Engine.h"
#include "platform/shooter/PooledImpact.h"

namespace shooter {

// Registering a name again affects what is made later: existing instances keep their look and
// lifetime, and a smaller capacity removes none. At least one instance is allowed, so Spawn has
// something to reuse and its modulo never divides by zero.
void ImpactPool::Register(std::string name, Factory factory, std::size_t capacity, float lifetime) {
    Pool& pool = PoolFor(name);
    pool.factory = std::move(factory);
    pool.capacity = std::max<std::size_t>(1, capacity);
    pool.lifetime = lifetime;
}

// An unknown name gets a pool with the defaults. The reference holds only until another pool is
// added, as the vector may then move its elements.
ImpactPool::Pool& ImpactPool::PoolFor(std::string_view name) {
    for (Pool& pool : pools_) {
        if (pool.name == name) {
            return pool;
        }
    }
    Pool& pool = pools_.emplace_back();
    pool.name = std::string(name);
    return pool;
}

void ImpactPool::Prune(Pool& pool) {
    std::erase_if(pool.instances, [](const engine::Ref<engine::SceneObject>& instance) {
        engine::SceneObject* object = instance.Get();
        return object == nullptr || object->IsBeingDestroyed();
    });
    // Removal shortens the list: with the index at 10 and 3 instances left, it must go back to 0
    // to stay in range.
    if (pool.nextReuse >= pool.instances.size()) {
        pool.nextReuse = 0;
    }
}

engine::SceneObject& ImpactPool::Make(Pool& pool) {
    engine::SceneObject& object =
        pool.factory ? pool.factory(engine_) : engine_.CreateObject(pool.name);
    object.SetActive(false);
    PooledImpact* impact = object.GetComponent<PooledImpact>();
    if (impact == nullptr) {
        impact = &object.AddComponent<PooledImpact>();
    }
    impact->lifetime = pool.lifetime;
    pool.instances.emplace_back(object);
    return object;
}

engine::SceneObject& ImpactPool::Spawn(std::string_view name, engine::Vector3 position,
                                       engine::Quaternion rotation, engine::SceneObject* parent) {
    Pool& pool = PoolFor(name);
    Prune(pool);
    engine::SceneObject* chosen = nullptr;
    for (const auto& instance : pool.instances) {
        if (!instance->ActiveSelf()) {
            chosen = instance.Get();
            break;
        }
    }
    if (chosen == nullptr && pool.instances.size() < pool.capacity) {
        chosen = &Make(pool);
    }
    if (chosen == nullptr) {
        // Every instance is showing: move them again in turn.
        chosen = pool.instances[pool.nextReuse].Get();
        // With 24 instances the index runs from 0 to 23 and then starts over.
        pool.nextReuse = (pool.nextReuse + 1) % pool.instances.size();
    }
    chosen->SetActive(false);  // a reused instance restarts its lifetime
    // The order matters: the instance leaves its former parent, takes its world pose, and only
    // then joins the new parent, which keeps that pose.
    chosen->SetParent(nullptr, false);
    engine::Transform& transform = chosen->GetTransform();
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    if (parent != nullptr) {
        chosen->SetParent(parent, true);
    }
    chosen->SetActive(true);
    return *chosen;
}

std::size_t ImpactPool::InstanceCount(std::string_view name) {
    Pool& pool = PoolFor(name);
    Prune(pool);
    return pool.instances.size();
}

}  // namespace shooter
