/*
 * Targets put themselves on a shared list when enabled and take themselves off when disabled.
 * Marking a target down leaves its entry in place; the query filters it out later. That query also
 * drops references whose marker is gone, then rebuilds a second list for callers to read.
 */
#include "platform/shooter/ShooterTargetMarker.h"

#include <algorithm>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Transform.h"

namespace shooter {

engine::Vector3 ShooterTargetMarker::Position() const {
    const engine::SceneObject* moving = body.Get();
    return (moving != nullptr ? *moving : GetSceneObject()).GetTransform().Position();
}

void ShooterTargetMarker::OnEnable() {
    GetEngine().Service<MarkedTargets>().Enter(*this);
}

void ShooterTargetMarker::OnDisable() {
    if (auto* targets = GetEngine().FindService<MarkedTargets>()) {
        targets->Leave(*this);
    }
}

MarkedTargets::MarkedTargets(engine::Engine& /*engine*/) {}

void MarkedTargets::Enter(ShooterTargetMarker& marker) {
    const bool listed = std::any_of(markers_.begin(), markers_.end(),
                                    [&marker](const auto& m) { return m.Get() == &marker; });
    if (!listed) {
        markers_.emplace_back(marker);
    }
}

void MarkedTargets::Leave(const ShooterTargetMarker& marker) {
    std::erase_if(markers_, [&marker](const auto& m) { return m.Get() == &marker; });
}

const std::vector<engine::Ref<ShooterTargetMarker>>& MarkedTargets::Standing() {
    // Dead references must go first, because the loop below dereferences every entry without a
    // null check.
    std::erase_if(markers_, [](const auto& m) { return m.Get() == nullptr; });
    standing_.clear();
    for (const auto& ref : markers_) {
        const ShooterTargetMarker* marker = ref.Get();
        if (!marker->IsDown() && !marker->GetSceneObject().IsBeingDestroyed()) {
            standing_.push_back(ref);
        }
    }
    // The next call rebuilds this same vector, so a caller must not rely on its contents across
    // calls.
    return standing_;
}

}  // namespace shooter
