#include "platform/engine/core/Scene.h"

#include <algorithm>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/HierarchyEdits.h"

namespace engine {

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : engine_(engine), buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& created = *object;
    roots_.push_back(std::move(object));
    created.RefreshActive();
    return created;
}

SceneObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() != rootName || root->IsBeingDestroyed()) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root.get();
        }
        if (SceneObject* found = root->FindChild(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

void Scene::AdoptRoot(std::unique_ptr<SceneObject> object) {
    HierarchyEdits::Note();
    object->scene_ = this;
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::ReleaseRoot(SceneObject& object) {
    const auto it =
        std::find_if(roots_.begin(), roots_.end(),
                     [&](const std::unique_ptr<SceneObject>& r) { return r.get() == &object; });
    if (it == roots_.end()) {
        return nullptr;
    }
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots_.erase(it);
    HierarchyEdits::Note();
    return owned;
}

void Scene::SetLoaded(bool loaded) {
    loaded_ = loaded;
    // A root's OnWake may keep it across loads (moving it out of roots_) or create roots:
    // activate a snapshot, then whatever was added meanwhile.
    std::vector<SceneObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& root : roots_) {
        roots.push_back(root.get());
    }
    for (SceneObject* root : roots) {
        root->RefreshActive();
    }
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        roots_[i]->RefreshActive();
    }
}

void Scene::TeardownAll() {
    // Disable and destroy everything while the tree is intact, then free it. Objects a
    // callback adds meanwhile are torn down in the next round.
    for (std::size_t round = 0; !roots_.empty() && round < 8; ++round) {
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.swap(roots_);
        for (auto& root : roots) {
            root->MarkDestroyedRecursive();
        }
        for (auto& root : roots) {
            root->Teardown();
        }
    }
    roots_.clear();
}

}  // namespace engine
