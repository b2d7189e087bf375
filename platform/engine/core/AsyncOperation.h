#pragma once

#include <string>

namespace engine {

// An asynchronous scene load as its caller sees it. Progress rises to 0.9 as the scene's
// steps of work are done, one per frame; it reaches 1, and the operation is done, when
// the scene is activated, which waits while activation is not allowed.
class AsyncOperation {
public:
    explicit AsyncOperation(int buildIndex, std::string sceneName)
        : buildIndex_(buildIndex), sceneName_(std::move(sceneName)) {}

    bool IsDone() const { return done_; }
    float Progress() const { return progress_; }
    bool AllowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    // Done without a scene: the index or name was unknown.
    bool Failed() const { return failed_; }
    int BuildIndex() const { return buildIndex_; }
    const std::string& SceneName() const { return sceneName_; }

    // Loader side.
    void SetProgress(float progress) { progress_ = progress; }
    void Finish() {
        progress_ = 1.0f;
        done_ = true;
    }
    void Fail() {
        failed_ = true;
        done_ = true;
    }

private:
    int buildIndex_;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool allowSceneActivation_ = true;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace engine
