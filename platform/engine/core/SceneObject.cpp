/*
 * Keeps a scene's object tree consistent through ownership changes, activation and destruction.
 * Edits that can change whether an object is active relink the tree first and then call
 * RefreshActive, which works out the wanted state and lets ApplyActive run component callbacks
 * down the subtree. Destruction takes two passes, MarkDestroyedRecursive over the whole subtree
 * and then Teardown, and the owner frees the memory afterwards. Since callbacks may edit the tree,
 * the order of steps and the re-checks matter throughout.
 */
#include "platform/engine/core/SceneObject.h"

#include <algorithm>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/HierarchyEdits.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/log/Log.h"

namespace engine {

// The object starts inactive and in no list; its creator must store it, set parent_ for a child,
// and then call RefreshActive.
SceneObject::SceneObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene) {
    HierarchyEdits::Note();
}

SceneObject::~SceneObject() {
    HierarchyEdits::Note();
}

Engine& SceneObject::GetEngine() const {
    return scene_->GetEngine();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Warningf("Layer {} refused for \"{}\": layers are 0 to 31", layer, Path());
        return;
    }
    layer_ = layer;
    PoseEdits::Note();
}

bool SceneObject::ParentActive() const {
    // A root has no parent flag to read, so its scene's loaded state decides; this keeps a tree
    // asleep while its scene is being built.
    return parent_ != nullptr ? parent_->activeInHierarchy_ : scene_->IsLoaded();
}

void SceneObject::SetActive(bool active) {
    activeSelf_ = active;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    ApplyActive(activeSelf_ && ParentActive() && !IsBeingDestroyed());
}

// The one place where activation order is decided: on the way in, an object's components
// in order and then its children; on the way out, children first, then the components.
// Every callback may change the hierarchy, so the loops re-check after each one.
void SceneObject::ApplyActive(bool active) {
    // Ends the recursion where nothing changes, and stops a nested call for the same state from
    // repeating the walk.
    if (activeInHierarchy_ == active) {
        return;
    }
    // Set before any callback, because children read it through ParentActive, and a child created
    // by a callback wakes at once through its own RefreshActive. A callback that flips the state
    // back also stops the loops below through this flag.
    activeInHierarchy_ = active;
    // Callbacks may re-parent children or keep them across loads, which moves them out of
    // children_: walk a snapshot and skip whoever is no longer ours.
    std::vector<SceneObject*> children;
    children.reserve(children_.size());
    for (const auto& child : children_) {
        children.push_back(child.get());
    }
    if (active) {
        for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            components_[i]->Activate();
        }
        for (SceneObject* child : children) {
            if (!activeInHierarchy_) {
                break;
            }
            if (child->parent_ == this) {
                // Not ApplyActive(true), so a child switched off by its own flag stays inactive
                // under an active parent.
                child->RefreshActive();
            }
        }
    } else {
        for (SceneObject* child : children) {
            if (activeInHierarchy_) {
                break;
            }
            if (child->parent_ == this) {
                child->ApplyActive(false);
            }
        }
        for (std::size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) {
            components_[i]->Deactivate(true);
        }
    }
}

void SceneObject::Attach(std::unique_ptr<Component> owned, std::uint8_t hooks,
                         std::uint32_t classId) {
    Component& component = *owned;
    component.owner_ = this;
    component.hooks_ = hooks;
    component.classId_ = classId;
    HierarchyEdits::Note();
    components_.push_back(std::move(owned));
    // The flag alone is not enough: an object marked for destruction keeps activeInHierarchy_
    // until Teardown ends. On an inactive object the component waits for ApplyActive.
    if (activeInHierarchy_ && !IsBeingDestroyed()) {
        component.Activate();
    }
}

std::size_t SceneObject::SiblingIndex() const {
    const auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    // Also the answer when the object is not in the list, as for a root while TeardownAll holds
    // the roots in a local vector.
    return 0;
}

SceneObject& SceneObject::Root() {
    SceneObject* object = this;
    while (object->parent_ != nullptr) {
        object = object->parent_;
    }
    return *object;
}

// Takes the first live child of each name and does not backtrack: with two children named Panel,
// "Panel/Button" searches only the first. An empty path gives this object.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name_ == name && !child->IsBeingDestroyed()) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
    return parent_ != nullptr ? parent_->Path() + "/" + name_ : name_;
}

SceneObject& SceneObject::CreateChild(std::string name) {
    auto child = std::make_unique<SceneObject>(*scene_, std::move(name));
    SceneObject& created = *child;
    created.parent_ = this;
    children_.push_back(std::move(child));
    created.RefreshActive();
    return created;
}

// Hands ownership to the caller, who must store the result or the object is destroyed with it.
// scene_ is left unchanged.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    HierarchyEdits::Note();
    if (parent_ == nullptr) {
        return scene_->ReleaseRoot(*this);
    }
    auto& siblings = parent_->children_;
    const auto it =
        std::find_if(siblings.begin(), siblings.end(),
                     [this](const std::unique_ptr<SceneObject>& c) { return c.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void SceneObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (auto& child : children_) {
        child->SetSceneRecursive(scene);
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) {
        return;
    }
    if (IsBeingDestroyed() || (parent != nullptr && parent->IsBeingDestroyed())) {
        Log::Warningf("\"{}\" cannot change parent while it is being destroyed", Path());
        return;
    }
    // Starts at the new parent itself, so parent == this is caught too. A cycle would make the
    // subtree own itself, cut off from the scene.
    for (const SceneObject* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) {
            Log::Warningf("\"{}\" cannot become a child of its own descendant \"{}\"", Path(),
                          parent->Path());
            return;
        }
    }
    // Read before relinking, while the old parent still determines the world pose.
    const Vector3 worldPosition = transform_.Position();
    const Quaternion worldRotation = transform_.Rotation();

    PoseEdits::Note();
    HierarchyEdits::Note();
    std::unique_ptr<SceneObject> self = DetachFromParent();
    if (parent != nullptr) {
        SetSceneRecursive(*parent->scene_);
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        scene_->AdoptRoot(std::move(self));
    }
    if (keepWorldPose) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
    }
    // Comes last, once parent, scene and pose are final, since it may run callbacks: an active
    // object moved under an inactive parent is disabled here.
    RefreshActive();
}

void SceneObject::KeepAcrossLoads() {
    SceneObject& root = Root();
    Scene& kept = GetEngine().Scenes().KeptAcrossLoads();
    if (root.scene_ == &kept) {
        return;
    }
    HierarchyEdits::Note();
    std::unique_ptr<SceneObject> owned = root.scene_->ReleaseRoot(root);
    // Covers the whole tree, as AdoptRoot updates only the root's scene pointer.
    root.SetSceneRecursive(kept);
    kept.AdoptRoot(std::move(owned));
    // A tree kept while its scene is still being built wakes here, because the kept scene is
    // already loaded.
    root.RefreshActive();
}

// Marks the whole subtree before Teardown runs any callback. Objects and components already marked
// are skipped, so StoppedLive is not reported again for them.
void SceneObject::MarkDestroyedRecursive() {
    if (IsBeingDestroyed()) {
        return;
    }
    MarkBeingDestroyed();
    HierarchyEdits::Note();
    ComponentDispatch& dispatch = GetEngine().Dispatch();
    for (auto& component : components_) {
        if (!component->IsBeingDestroyed()) {
            component->MarkBeingDestroyed();
            dispatch.StoppedLive(*component);
            component->StopAllRoutines();
        }
    }
    for (auto& child : children_) {
        child->MarkDestroyedRecursive();
    }
}

void SceneObject::Teardown() {
    // Children before parents; a callback may add children, so loop by index.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        children_[i]->Teardown();
    }
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i]->Teardown();
    }
    // Cleared last, so the callbacks above still see the earlier state. Nothing is freed here.
    activeInHierarchy_ = false;
}

void SceneObject::RemoveTornDownComponents() {
    HierarchyEdits::Note();
    // Frees the components, so no loop over components_ may be running; the remaining ones keep
    // their order.
    std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->tornDown_; });
}

}  // namespace engine
