#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Button.h"

namespace game {

// The three difficulty buttons: 0 "Easy", 1 "Medium", 2 "Hard". The current choice is the one
// button that cannot be pressed. The shooter framework's bots read "Difficulty" when each is
// created.
class DifficultySettings final : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> buttons;  // editor field

    void OnStart() override;
    void SetDifficulty(std::string difficulty);
    void CheckDifficulty();
};

}  // namespace game
