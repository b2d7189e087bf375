#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Image.h"

namespace game {

// Two bars that fill one after the other each time their panel opens: the first from 2 to
// 3 seconds later, the second from 4 to 6 seconds later (game time).
class fillImage final : public engine::Component {
public:
    engine::Ref<engine::Image> gImage;
    engine::Ref<engine::Image> qImage;

    static constexpr float kFirstDelay = 2.0f;
    static constexpr float kFirstSeconds = 1.0f;
    static constexpr float kSecondDelay = 4.0f;
    static constexpr float kSecondSeconds = 2.0f;

    void OnWake() override;
    void OnEnable() override;

    void fillG();
    void fillQ();
};

}  // namespace game
