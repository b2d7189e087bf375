#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/SceneObject.h"

namespace engine {

class Engine;

// A loaded (or loading) scene: a tree of objects under its roots. A scene that is still
// being built is not loaded: its objects are not active in the hierarchy, so nothing in
// it wakes until the whole tree is built and the scene is activated.
class Scene {
public:
    Scene(Engine& engine, int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int BuildIndex() const { return buildIndex_; }
    const std::string& Name() const { return name_; }
    // Activated and part of the game; false while it is being built.
    bool IsLoaded() const { return loaded_; }
    // The scene of objects kept across loads.
    bool IsKeptAcrossLoads() const { return buildIndex_ == kKeptAcrossLoadsIndex; }
    Engine& GetEngine() const { return engine_; }

    // A new active root object (it wakes only once the scene is loaded).
    SceneObject& CreateObject(std::string name);
    std::size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(std::size_t index) const { return *roots_[index]; }
    // "Canvas/Panel/Button" from the roots.
    SceneObject* Find(std::string_view path) const;

    // Every object, depth first in hierarchy order, inactive ones included.
    template <typename Visit>
    void ForEachObject(Visit&& visit) const {
        for (std::size_t i = 0; i < roots_.size(); ++i) {
            roots_[i]->ForEachInHierarchy(visit);
        }
    }

    static constexpr int kKeptAcrossLoadsIndex = -2;
    static constexpr int kUntitledIndex = -1;

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Engine;

    void AdoptRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> ReleaseRoot(SceneObject& object);
    void SetLoaded(bool loaded);
    void TeardownAll();

    Engine& engine_;
    int buildIndex_;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
