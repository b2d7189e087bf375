#include "game/ads/Fake_Loading_Ad.h"

#include <algorithm>

#include "game/state/GameData.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/Time.h"

namespace game {

void Fake_Loading_Ad::OnEnable() {
    if (engine::Image* bar = fillImage.Get()) {
        bar->SetFillAmount(0.0f);
    }
    LoadingTime = GameData::Instance().FakeAdLoadingScreenTime;
    StartRoutine(Fill());
}

engine::Routine Fake_Loading_Ad::Fill() {
    float elapsed = 0.0f;
    // The bar shows the fraction reached before this frame's step, so it never reads full.
    while (elapsed < LoadingTime) {
        if (engine::Image* bar = fillImage.Get()) {
            bar->SetFillAmount(elapsed / std::max(LoadingTime, SmallEpsilon));
        }
        elapsed += GetTime().DeltaTime();
        co_await engine::EndOfFrame();
    }
    co_await engine::Seconds(0.2f);
    GetSceneObject().SetActive(false);
}

}  // namespace game
