#include "game/menus/BackKey.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeyCode.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"

namespace game {
namespace {

// The sorting order of the canvas that draws `object`; objects on no canvas come first.
int DrawOrderOf(const engine::SceneObject& object) {
    for (const engine::SceneObject* up = &object; up != nullptr; up = up->Parent()) {
        if (const engine::Canvas* canvas = up->GetComponent<engine::Canvas>()) {
            return canvas->EffectiveSortingOrder();
        }
    }
    return -1000000;
}

bool TakesTaps(const engine::Button& button) {
    return button.IsInteractable();
}

}  // namespace

bool BackKey::PressTop(engine::Engine& engine) {
    bool found = false;
    engine::Button* top = nullptr;
    int topOrder = 0;
    engine.Scenes().ForEachLoadedScene([&](engine::Scene& scene) {
        // Depth first in hierarchy order: of two on the same canvas the later draws on top.
        scene.ForEachObject([&](engine::SceneObject& object) {
            if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) {
                return;
            }
            const BackKey* key = object.GetComponent<BackKey>();
            if (key == nullptr || !key->IsActiveAndEnabled()) {
                return;
            }
            const int order = DrawOrderOf(object);
            if (!found || order >= topOrder) {
                found = true;
                top = key->Back.Get();
                topOrder = order;
            }
        });
    });
    // A dialog on top whose way back is not offered now (an ad being fetched) keeps the key
    // from the screens below it.
    if (top == nullptr || !TakesTaps(*top)) {
        return false;
    }
    top->Click();
    return true;
}

void BackKeyRouter::OnUpdate() {
    if (GetEngine().Service<engine::Input>().KeyPressedThisFrame(engine::KeyCode::Escape)) {
        BackKey::PressTop(GetEngine());
    }
}

}  // namespace game
