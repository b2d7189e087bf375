#pragma once

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Color.h"

namespace game {

// Shows which of a row of buttons is the chosen one: its face lit and its mark (a child the
// scene made, hidden on the others) shown, so the choice reads by more than colour. Which one
// is chosen follows `rule`, looked at after every frame's updates.
class ChosenFace final : public engine::Component {
public:
    enum class Rule {
        // The one button made non-interactive (the difficulty buttons' own way of telling).
        NotInteractable,
        // Button i for the stored selected level in first + i·per ... first + i·per + per − 1
        // (a mode's maps, a map's levels).
        StoredLevel,
    };
    Rule rule = Rule::NotInteractable;
    int first = 0;
    int per = 1;
    std::vector<engine::Ref<engine::Button>> buttons;
    std::vector<engine::Ref<engine::SceneObject>> marks;  // mark i belongs to button i
    engine::Color face{};
    engine::Color lit{};

    void OnLateUpdate() override;
    // Button index chosen now, or -1.
    int Chosen() const;
};

}  // namespace game

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace game {

// A switch says its state in a word on its box, "ON" over the lit check or "OFF" on the bare
// box, kept in step after every frame's updates.
class ToggleWord final : public engine::Component {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Text> word;

    void OnLateUpdate() override;
};

}  // namespace game
