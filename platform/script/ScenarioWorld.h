#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/core/Math.h"
#include "platform/engine/prefs/PreferenceValue.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace script {

// The game as a player sees it: the scene on screen, the widgets by their object path, what
// they say, and the stored values a settings screen would show. A scenario reads the game
// only through this, so it checks what a player could check.
//
// Paths are object paths from a root of the active scene ("Canvas/MainMenu/Play"); objects
// kept across loads (the ad manager's panels) are found after the active scene's.
class ScenarioWorld {
public:
    explicit ScenarioWorld(engine::Engine& engine) : engine_(engine) {}

    std::string SceneName() const;
    // The object at that path, also an inactive one; nullptr when there is none.
    engine::SceneObject* Find(std::string_view path) const;
    // On screen: the object exists, is active in the hierarchy, and the canvas it sits on
    // (if any) is enabled.
    bool Visible(std::string_view path) const;
    // The text the object shows: its own Text, or the first Text below it (a button's
    // label); empty when there is none or the object is not visible.
    std::optional<std::string> Text(std::string_view path) const;
    std::optional<engine::PreferenceValue> Pref(std::string_view key) const;

    // Where a finger lands to press the widget at `path`: the centre of its rectangle, once it
    // is sure that a tap there reaches the widget. Otherwise one line saying why not (missing,
    // hidden, not an interface element, or covered by another element such as a dialog).
    std::variant<engine::Vector2, std::string> TapPoint(std::string_view path) const;
    // The screen size in pixels.
    engine::Vector2 ScreenSize() const;

private:
    engine::Engine& engine_;
};

}  // namespace script
