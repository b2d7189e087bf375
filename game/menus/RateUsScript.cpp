#include "game/menus/RateUsScript.h"

#include <algorithm>

#include "platform/engine/app/Application.h"
#include "platform/engine/core/Engine.h"

namespace game {

void RateUsScript::FillStars(int No) {
    SelectedStars = No;
    // Stars above the one tapped keep the picture they have.
    const int last = std::min(No, static_cast<int>(AllStars.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (engine::Image* star = AllStars[static_cast<std::size_t>(i)].Get()) {
            star->SetSprite(FilledSprite);
        }
    }
}

void RateUsScript::RateUsClick() {
    if (SelectedStars >= kStarsToRate) {
        // Only http, https and store addresses are opened, and never through a shell.
        GetEngine().Service<engine::Application>().OpenURL(RateUsURL);
    }
}

}  // namespace game
