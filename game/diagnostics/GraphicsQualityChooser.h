#pragma once

#include <vector>

#include "platform/engine/core/Component.h"

namespace game {

// Puts the stored graphics quality ("GraphicsQuality") into effect when the game starts. On a
// first start, with nothing stored, a device that draws (a window) is measured instead: its
// frame times over about a second of the boot scene, drawn at MEDIUM, give the quality it
// earns, which is stored and used from then on. Headless nothing is drawn, nothing measured and
// nothing stored.
class GraphicsQualityChooser final : public engine::Component {
public:
    static constexpr int kSkippedFrames = 10;
    static constexpr int kMeasuredFrames = 60;

    void OnWake() override;
    void OnUpdate() override;

    // Reads the stored quality and puts it into effect; false when none is stored.
    static bool ApplyStored(engine::Engine& engine);
    // Stores `level` and puts it into effect.
    static void Choose(engine::Engine& engine, int level);

private:
    bool measuring_ = false;
    int seen_ = 0;
    std::vector<float> frames_;
};

}  // namespace game
