#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"

namespace engine {

class Engine;
class Scene;

// An object of a scene: a name, a tag, a physics layer (0 to 31), an active flag, a parent
// and children, a transform, and components. Its scene owns it; it owns its components
// and its children.
class SceneObject final : public Object {
public:
    static constexpr int kLayerCount = 32;

    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = tag; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    // Layers outside 0..31 are refused with one log line.
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    // Active itself, every parent active, and its scene loaded.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    SceneObject* Parent() const { return parent_; }
    // Moves this object under `parent` (nullptr: a root of the parent's scene, or of its own
    // scene). With `keepWorldPose`, the world position and rotation stay as they were.
    // Making an object its own ancestor is refused with one log line.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    std::size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(std::size_t index) const { return *children_[index]; }
    std::size_t SiblingIndex() const;
    SceneObject& Root();
    // Finds a descendant by a path of names relative to this object: "Panel/Button".
    SceneObject* FindChild(std::string_view path) const;
    // "Root/Panel/Button".
    std::string Path() const;
    // Creates an active child object.
    SceneObject& CreateChild(std::string name);

    Scene& GetScene() const { return *scene_; }
    Engine& GetEngine() const;

    // Adds a component. On an object active in the hierarchy it wakes (and, enabled, is
    // enabled) before this returns; `setup` runs before that, to set its fields.
    template <typename T>
    T& AddComponent() {
        return AddComponent<T>([](T&) {});
    }
    template <typename T, typename Setup>
    requires std::is_invocable_v<Setup, T&> T& AddComponent(Setup&& setup) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto owned = std::make_unique<T>();
        T& component = *owned;
        std::forward<Setup>(setup)(component);
        Attach(std::move(owned), HookMaskOf<T>(), component_class::Of<T>());
        return component;
    }

    // The first component of type T (or derived from it), nullptr if none. A component marked
    // for destruction is still found on its own object until the frame ends, so OnDisable and
    // OnDestroy can reach their neighbours; the engine's global lookups skip it.
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (!component->tornDown_) {
                if (auto* found = ComponentAs<T>(component.get(), component->classId_)) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        ForEachComponent<T>([&](T& component) { found.push_back(&component); });
        return found;
    }
    // GetComponents without the list: `visit(T&)` for each, in order. A visit must not add or
    // remove components of this object.
    template <typename T, typename Visit>
    void ForEachComponent(Visit&& visit) const {
        for (const auto& component : components_) {
            if (!component->tornDown_) {
                if (auto* found = ComponentAs<T>(component.get(), component->classId_)) {
                    visit(*found);
                }
            }
        }
    }
    // Depth first, this object included; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // This object, then its parents.
    template <typename T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
            if (T* found = o->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t index) const { return *components_[index]; }

    // Moves this object's root into the scene that no load replaces.
    void KeepAcrossLoads();

    // Depth first, pre-order, this object first.
    template <typename Visit>
    void ForEachInHierarchy(Visit&& visit) {
        visit(*this);
        for (std::size_t i = 0; i < children_.size(); ++i) {
            children_[i]->ForEachInHierarchy(visit);
        }
    }

private:
    friend class Component;
    friend class Engine;
    friend class Scene;
    friend class SceneManager;

    void Attach(std::unique_ptr<Component> component, std::uint8_t hooks, std::uint32_t classId);
    bool ParentActive() const;
    void RefreshActive();
    void ApplyActive(bool active);
    void SetSceneRecursive(Scene& scene);
    std::unique_ptr<SceneObject> DetachFromParent();
    void MarkDestroyedRecursive();
    void Teardown();
    void RemoveTornDownComponents();

    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        ForEachComponent<T>([&](T& component) { found.push_back(&component); });
        for (const auto& child : children_) {
            child->CollectInChildren(found, includeInactive);
        }
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Transform transform_{*this};
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

template <typename T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
