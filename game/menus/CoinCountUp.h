#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/Text.h"

namespace game {

// A coin balance on screen that climbs to the stored "Coins" when they grow (a claimed daily
// reward, a rewarded ad), ticking as the results' reward does, instead of jumping; a balance
// that falls (a purchase) shows at once. It writes its label after every frame's updates, so
// it has the last word over whoever showed the stored balance during the frame.
class CoinCountUp final : public engine::Component {
public:
    static constexpr float kSeconds = 0.8f;
    static constexpr float kTickEvery = 0.08f;

    engine::Ref<engine::Text> label;

    void OnStart() override;
    void OnLateUpdate() override;
    // The value shown now.
    std::int32_t Shown() const { return shown_; }

private:
    void Show();

    std::int32_t shown_ = 0;
    std::int32_t from_ = 0;
    std::int32_t to_ = 0;
    float elapsed_ = 0.0f;
    float sinceTick_ = 0.0f;
};

// The daily reward's cards say what each day is: the one due now lit with "CLAIM" on it,
// the days already claimed with a tick, the later ones plain. Kept in step after every
// frame's updates with what the daily reward manager made of them (the due day's card is the
// one it left interactive; a claimed day's "Claimed" label is shown).
class DailyRewardFace final : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> days;
    std::vector<engine::Ref<engine::SceneObject>> claimCaptions;
    std::vector<engine::Ref<engine::SceneObject>> ticks;
    engine::Color face{};
    engine::Color lit{};

    void OnLateUpdate() override;
};

}  // namespace game
