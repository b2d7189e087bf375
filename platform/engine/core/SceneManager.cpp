/*
 * Turns load requests into live scenes in two stages: callers only queue, and ApplyFrameBoundary
 * later builds and activates. Direct requests are built whole in one go, while the asynchronous
 * queue advances by at most one unit of work per call. Both paths end in Activate, which swaps the
 * scene lists, tears down replaced scenes and only then marks the new one loaded, so its objects
 * wake. UnloadAll drops pending work, takes everything down and leaves one empty scene for active_
 * to point at.
 */
#include "platform/engine/core/SceneManager.h"

#include <exception>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/HierarchyEdits.h"
#include "platform/engine/log/Log.h"

namespace engine {
namespace {

constexpr float kBuiltProgress = 0.9f;

// A std::exception from a builder or step is logged and swallowed, so the load goes on with the
// next step and the scene is activated with whatever was built.
void RunGuarded(const std::string& sceneName, const std::string& what,
                const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        Log::Errorf("Scene \"{}\": {} failed: {}", sceneName, what, error.what());
    }
}

}  // namespace

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      kept_(std::make_unique<Scene>(engine, Scene::kKeptAcrossLoadsIndex, "KeptAcrossLoads")) {
    // Needed even while empty: a root counts as active only if its scene is loaded, so objects
    // moved here by KeepAcrossLoads would otherwise be disabled.
    kept_->SetLoaded(true);
    loaded_.push_back(std::make_unique<Scene>(engine, Scene::kUntitledIndex, "Untitled"));
    loaded_.back()->SetLoaded(true);
    // ActiveScene dereferences this without a check, so code that empties loaded_ must point it at
    // a new scene before callbacks run.
    active_ = loaded_.back().get();
}

SceneManager::~SceneManager() = default;

const SceneRegistry::Entry* SceneManager::Lookup(int buildIndex) const {
    const SceneRegistry::Entry* entry = registry_.Find(buildIndex);
    if (entry == nullptr) {
        Log::Errorf("No scene has build index {}", buildIndex);
    }
    return entry;
}

const SceneRegistry::Entry* SceneManager::Lookup(std::string_view name) const {
    const SceneRegistry::Entry* entry = registry_.Find(name);
    if (entry == nullptr) {
        Log::Errorf("No scene is named \"{}\"", name);
    }
    return entry;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const SceneRegistry::Entry* entry = Lookup(buildIndex);
    if (entry != nullptr) {
        // The null operation marks a direct load. True means queued, not loaded.
        directRequests_.push_back({entry, mode, nullptr});
    }
    return entry != nullptr;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const SceneRegistry::Entry* entry = Lookup(name);
    if (entry != nullptr) {
        directRequests_.push_back({entry, mode, nullptr});
    }
    return entry != nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Enqueue(Lookup(buildIndex), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    return Enqueue(Lookup(name), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::Enqueue(const SceneRegistry::Entry* entry,
                                                      LoadSceneMode mode) {
    if (entry == nullptr) {
        // An unknown scene still yields a non-null operation, already failed and never queued.
        auto failed = std::make_shared<AsyncOperation>(-1, std::string{});
        failed->Fail();
        return failed;
    }
    auto operation = std::make_shared<AsyncOperation>(entry->buildIndex, entry->name);
    asyncRequests_.push_back({entry, mode, operation});
    return operation;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    for (const auto& loaded : loaded_) {
        // Compares addresses, not names, since one scene can be loaded twice additively. The kept
        // scene is not in loaded_ and is refused.
        if (loaded.get() == &scene) {
            active_ = &scene;
            return true;
        }
    }
    Log::Errorf("Scene \"{}\" cannot become the active scene: it is not loaded", scene.Name());
    return false;
}

Scene* SceneManager::FindLoadedScene(std::string_view name) const {
    for (const auto& scene : loaded_) {
        if (scene->Name() == name) {
            return scene.get();
        }
    }
    return nullptr;
}

void SceneManager::ApplyFrameBoundary() {
    if (!directRequests_.empty()) {
        std::vector<Request> batch;
        // Emptying the queue first makes a LoadScene call from a builder or wake callback wait for
        // the next boundary, and keeps it from growing the list being walked.
        batch.swap(directRequests_);
        for (const Request& request : batch) {
            BuildCompletely(request);
        }
    }
    AdvanceAsync();
}

void SceneManager::BuildCompletely(const Request& request) {
    auto scene = std::make_unique<Scene>(engine_, request.entry->buildIndex, request.entry->name);
    SceneBuildContext build(*scene);
    RunGuarded(scene->Name(), "building", [&] { request.entry->builder(build); });
    // A step may add further steps: index afresh and run a copy of each.
    for (std::size_t i = 0; i < build.Steps().size(); ++i) {
        const SceneBuildContext::Step step = build.Steps()[i];
        RunGuarded(scene->Name(), step.label, step.run);
    }
    Activate(std::move(scene), request.mode);
}

// One step of work per frame: the builder first, then each step it added. Once all are
// done (progress 0.9) the scene is activated on a later frame, when activation is allowed.
void SceneManager::AdvanceAsync() {
    if (!building_) {
        if (asyncRequests_.empty()) {
            return;
        }
        building_ = std::make_unique<Building>();
        // Requests are served in order, and building_ stays occupied until activation, so a load
        // held back by AllowSceneActivation also holds back those queued behind it.
        building_->request = asyncRequests_.front();
        asyncRequests_.erase(asyncRequests_.begin());
        const SceneRegistry::Entry& entry = *building_->request.entry;
        building_->scene = std::make_unique<Scene>(engine_, entry.buildIndex, entry.name);
        building_->build = std::make_unique<SceneBuildContext>(*building_->scene);
    }
    Building& b = *building_;
    AsyncOperation& operation = *b.request.operation;
    const auto& steps = b.build->Steps();
    // The builder counts as one unit beside the steps. With four steps, it ends at 0.9 * 1 / 5 =
    // 0.18 and the last step at 0.9 * 5 / 5 = 0.9.
    auto progressAfter = [&](std::size_t unitsDone) {
        return kBuiltProgress * static_cast<float>(unitsDone) /
               static_cast<float>(1 + steps.size());
    };
    if (!b.builderRan) {
        b.builderRan = true;
        RunGuarded(b.scene->Name(), "building", [&] { b.request.entry->builder(*b.build); });
        operation.SetProgress(progressAfter(1));
        return;
    }
    if (b.nextStep < steps.size()) {
        // A copy: the step may add steps, which moves the list.
        const SceneBuildContext::Step step = steps[b.nextStep++];
        RunGuarded(b.scene->Name(), step.label, step.run);
        operation.SetProgress(progressAfter(1 + b.nextStep));
        return;
    }
    if (!operation.AllowSceneActivation()) {
        return;
    }
    // Taken out of building_ before callbacks run, while finished keeps b and operation valid.
    // Finish comes last, after SceneLoaded has been raised.
    std::unique_ptr<Building> finished = std::move(building_);
    Activate(std::move(finished->scene), finished->request.mode);
    operation.Finish();
}

void SceneManager::Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    Scene& incoming = *scene;
    HierarchyEdits::Note();
    std::vector<std::unique_ptr<Scene>> outgoing;
    if (mode == LoadSceneMode::Single) {
        // The old scenes leave loaded_ before their teardown callbacks run, so a lookup from
        // OnDestroy finds only the incoming scene.
        outgoing.swap(loaded_);
    }
    loaded_.push_back(std::move(scene));
    if (mode == LoadSceneMode::Single) {
        active_ = &incoming;
    }
    for (auto& old : outgoing) {
        Unload(std::move(old));
    }
    incoming.SetLoaded(true);
    engine_.ForEachSystem([&](EngineSystem& system) { system.OnSceneLoaded(incoming); });
    SceneLoaded.Raise(incoming, mode);
}

void SceneManager::Unload(std::unique_ptr<Scene> scene) {
    HierarchyEdits::Note();
    // Listeners and systems are told while the objects are intact; TeardownAll then runs the
    // teardown callbacks and frees the objects.
    SceneUnloading.Raise(*scene);
    engine_.ForEachSystem([&](EngineSystem& system) { system.OnSceneUnloading(*scene); });
    scene->TeardownAll();
    scene->loaded_ = false;
    scene.reset();
}

void SceneManager::UnloadAll() {
    directRequests_.clear();
    asyncRequests_.clear();
    building_.reset();
    HierarchyEdits::Note();
    std::vector<std::unique_ptr<Scene>> outgoing;
    outgoing.swap(loaded_);
    // Whatever OnDestroy creates lands in a fresh scene that goes last.
    loaded_.push_back(std::make_unique<Scene>(engine_, Scene::kUntitledIndex, "Untitled"));
    active_ = loaded_.back().get();
    for (auto& old : outgoing) {
        Unload(std::move(old));
    }
    // Kept objects outlast the ordinary scenes. This scene and the fresh one are torn down
    // directly, without SceneUnloading or the system calls.
    kept_->TeardownAll();
    loaded_.back()->TeardownAll();
}

}  // namespace engine
