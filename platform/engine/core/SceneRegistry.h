#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

// What a scene's builder is handed while the scene is being built: the scene to fill, and
// the further steps of work it adds (building a navigation mesh, baking a level), which an
// asynchronous load spreads over frames and reports as progress.
class SceneBuildContext {
public:
    explicit SceneBuildContext(Scene& scene) : scene_(scene) {}

    Scene& GetScene() const { return scene_; }
    void AddWork(std::string label, std::function<void()> step) {
        steps_.push_back({std::move(label), std::move(step)});
    }

    struct Step {
        std::string label;
        std::function<void()> run;
    };
    const std::vector<Step>& Steps() const { return steps_; }

private:
    Scene& scene_;
    std::vector<Step> steps_;
};

// Builds a scene: creates its whole object tree, sets every field, and adds any further
// steps of work. The tree is activated only after the builder and every step have run.
using SceneBuilder = std::function<void(SceneBuildContext&)>;

// The game's scenes by build index and by name.
class SceneRegistry {
public:
    struct Entry {
        int buildIndex;
        std::string name;
        SceneBuilder builder;
    };

    // False, with one log line, when the index or name is taken or the index is negative.
    bool Register(int buildIndex, std::string name, SceneBuilder builder);
    const Entry* Find(int buildIndex) const;
    const Entry* Find(std::string_view name) const;
    std::size_t Count() const { return byIndex_.size(); }
    std::vector<int> BuildIndices() const;

private:
    std::map<int, Entry> byIndex_;
};

}  // namespace engine
