#pragma once

#include <string>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Image.h"

namespace game {

// The star rating prompt: tapping star n fills stars 0 to n; the rate button opens the store
// page once three stars or more were chosen (a lower rating opens nothing).
class RateUsScript final : public engine::Component {
public:
    // Editor fields.
    std::vector<engine::Ref<engine::Image>> AllStars;
    std::string FilledSprite;
    std::string EmptySprite;
    std::string RateUsURL;
    // The last star tapped.
    int SelectedStars = 0;

    static constexpr int kStarsToRate = 3;

    void FillStars(int No);
    void RateUsClick();
};

}  // namespace game
