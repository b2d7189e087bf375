/*
 * Answers a scenario's questions about the running engine: which object a path names, whether it
 * shows, what text it carries and where a tap would reach it. Visible, Text and TapPoint all start
 * from Find, and nothing is cached, so each call looks at the scenes as they are then. A missing
 * object or text comes back as an empty result, while TapPoint gives a sentence saying why the tap
 * is impossible.
 */
#include "platform/script/ScenarioWorld.h"

#include <fmt/format.h>

#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/WidgetRouter.h"

namespace script {
namespace {

// Walks up the parents from object, which itself counts as a match; a null object gives false.
bool IsAtOrBelow(const engine::SceneObject* object, const engine::SceneObject* ancestor) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string ScenarioWorld::SceneName() const {
    return engine_.Scenes().ActiveScene().Name();
}

engine::SceneObject* ScenarioWorld::Find(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    auto& scenes = engine_.Scenes();
    // The active scene wins when several loaded scenes have the same path.
    if (engine::SceneObject* found = scenes.ActiveScene().Find(path)) {
        return found;
    }
    engine::SceneObject* found = nullptr;
    scenes.ForEachLoadedScene([&](engine::Scene& scene) {
        // The visit goes on after a match, so the null test keeps the first one found.
        if (found == nullptr && &scene != &scenes.ActiveScene()) {
            found = scene.Find(path);
        }
    });
    return found;
}

bool ScenarioWorld::Visible(std::string_view path) const {
    const engine::SceneObject* object = Find(path);
    if (object == nullptr || object->IsBeingDestroyed() || !object->ActiveInHierarchy()) {
        return false;
    }
    // A disabled canvas hides everything beneath it while the objects stay active, so every
    // ancestor is checked too. Being covered or outside the window is not tested here.
    for (const engine::SceneObject* o = object; o != nullptr; o = o->Parent()) {
        if (const auto* canvas = o->GetComponent<engine::Canvas>(); canvas && !canvas->Enabled()) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> ScenarioWorld::Text(std::string_view path) const {
    if (!Visible(path)) {
        return std::nullopt;
    }
    // Find cannot return null here, since Visible has just found the same path. The text may sit
    // on a child, as a button's label does.
    const auto* text = Find(path)->GetComponentInChildren<engine::Text>();
    if (text == nullptr) {
        return std::nullopt;
    }
    return text->GetText();
}

std::optional<engine::PreferenceValue> ScenarioWorld::Pref(std::string_view key) const {
    return engine_.Prefs().Value(key);
}

// The checks run from the general to the particular, so the reason names the first thing that
// stands in the way. The variant holds a point on success and a reason otherwise.
std::variant<engine::Vector2, std::string> ScenarioWorld::TapPoint(std::string_view path) const {
    const engine::SceneObject* object = Find(path);
    if (object == nullptr) {
        return fmt::format("there is no \"{}\" in the scene \"{}\"", path, SceneName());
    }
    if (!Visible(path)) {
        return fmt::format("\"{}\" is not on screen", path);
    }
    const auto* rect = object->GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        return fmt::format("\"{}\" is not an interface element", path);
    }
    const engine::Vector2 centre = rect->ScreenRect().Center();
    const auto* router = engine_.FindService<engine::WidgetRouter>();
    // Without a router there is no target, which is reported like an empty spot.
    const engine::SceneObject* target = router != nullptr ? router->TargetAt(centre) : nullptr;
    if (target == nullptr) {
        return fmt::format("nothing takes a tap at the centre of \"{}\" ({:.0f}, {:.0f})", path,
                           centre.x, centre.y);
    }
    // A tap on a button's label presses the button; a tap on a panel's child is the child's.
    if (!IsAtOrBelow(target, object) && !IsAtOrBelow(object, target)) {
        // Reached when the target is in another branch: for "Menu/Play", a sibling "Menu/Shade" on
        // top covers it, while "Menu/Play/Label" or "Menu" would be accepted.
        return fmt::format("\"{}\" is covered by \"{}\" at ({:.0f}, {:.0f})", path, target->Path(),
                           centre.x, centre.y);
    }
    return centre;
}

engine::Vector2 ScenarioWorld::ScreenSize() const {
    const auto& screen = engine_.Service<engine::Screen>();
    return {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}

}  // namespace script
