#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/AsyncOperation.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneRegistry.h"

namespace engine {

class Engine;

enum class LoadSceneMode {
    Single,    // replaces every loaded scene (objects kept across loads survive)
    Additive,  // joins the loaded scenes
};

// Loads scenes by build index or name. A direct load takes effect at the next frame
// boundary, never under the caller's feet; an asynchronous one builds the scene over the
// following frames, one step of work per frame, and activates it once every step is done
// and activation is allowed.
//
// Activating a scene in Single mode first tears the old scenes down (OnDisable, OnDestroy),
// then wakes the new one, so nothing in the new scene finds an object of the old one. An
// object created while the old scenes go down belongs to the new scene and wakes with it.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    SceneRegistry& Registry() { return registry_; }
    const SceneRegistry& Registry() const { return registry_; }

    // False, with one log line, when no scene has that index or name.
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // An operation to watch; for an unknown scene it is done and failed at once.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);

    // The scene that new objects go to: the one loaded last in Single mode.
    Scene& ActiveScene() const { return *active_; }
    bool SetActiveScene(Scene& scene);
    // Loaded scenes, in load order (the kept-across-loads scene is not among them).
    std::size_t SceneCount() const { return loaded_.size(); }
    Scene& SceneAt(std::size_t index) const { return *loaded_[index]; }
    Scene* FindLoadedScene(std::string_view name) const;
    Scene& KeptAcrossLoads() const { return *kept_; }

    // Loaded scenes and then the kept-across-loads scene.
    template <typename Visit>
    void ForEachLoadedScene(Visit&& visit) const {
        for (const auto& scene : loaded_) {
            visit(*scene);
        }
        visit(*kept_);
    }

    // A scene became loaded (its objects have woken and been enabled, not yet started).
    Event<Scene&, LoadSceneMode> SceneLoaded;
    // A scene is about to go; its objects still exist.
    Event<Scene&> SceneUnloading;

    // Engine side, at the frame boundary: applies the direct loads requested last frame,
    // does one step of work of the current asynchronous load, or activates it.
    void ApplyFrameBoundary();
    // Engine side, on shutdown: unloads everything, kept objects included.
    void UnloadAll();

private:
    struct Request {
        const SceneRegistry::Entry* entry;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;  // empty for a direct load
    };

    const SceneRegistry::Entry* Lookup(int buildIndex) const;
    const SceneRegistry::Entry* Lookup(std::string_view name) const;
    std::shared_ptr<AsyncOperation> Enqueue(const SceneRegistry::Entry* entry, LoadSceneMode mode);
    void BuildCompletely(const Request& request);
    void Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode);
    void Unload(std::unique_ptr<Scene> scene);
    void AdvanceAsync();

    Engine& engine_;
    SceneRegistry registry_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> kept_;
    Scene* active_ = nullptr;
    std::vector<Request> directRequests_;
    std::vector<Request> asyncRequests_;

    // The asynchronous load in progress.
    struct Building {
        Request request;
        std::unique_ptr<Scene> scene;
        std::unique_ptr<SceneBuildContext> build;
        std::size_t nextStep = 0;
        bool builderRan = false;
        std::uint64_t lastWorkFrame = 0;
    };
    std::unique_ptr<Building> building_;
};

}  // namespace engine
