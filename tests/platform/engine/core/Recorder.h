#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/SceneObject.h"

namespace enginetest {

// A component that writes every lifecycle call it receives into a shared journal as
// "<id>.<Hook>", so a test can compare the exact order of calls across objects.
class Recorder : public engine::Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string id;
    std::function<void(Recorder&)> onUpdate;  // extra behaviour for one test
    std::function<void(Recorder&)> onWake;
    std::function<void(Recorder&)> onEnable;
    std::function<void(Recorder&)> onStart;

    void OnWake() override { Note("Wake", onWake); }
    void OnEnable() override { Note("Enable", onEnable); }
    void OnStart() override { Note("Start", onStart); }
    void OnUpdate() override { Note("Update", onUpdate); }
    void OnPhysicsStep() override { Note("PhysicsStep", {}); }
    void OnLateUpdate() override { Note("LateUpdate", {}); }
    void OnDisable() override { Note("Disable", {}); }
    void OnDestroy() override { Note("Destroy", {}); }

private:
    void Note(const char* hook, const std::function<void(Recorder&)>& extra) {
        if (journal != nullptr) {
            journal->push_back(id + "." + hook);
        }
        if (extra) {
            extra(*this);
        }
    }
};

inline Recorder& AddRecorder(engine::SceneObject& object, std::vector<std::string>& journal,
                             std::string id, bool enabled = true) {
    return object.AddComponent<Recorder>([&](Recorder& r) {
        r.journal = &journal;
        r.id = std::move(id);
        r.SetEnabled(enabled);
    });
}

}  // namespace enginetest
