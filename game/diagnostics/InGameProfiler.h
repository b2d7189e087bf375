#pragma once

#include "platform/engine/app/StatsRecorder.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Routine.h"
#include "platform/engine/ui/Text.h"

namespace game {

// The performance overlay: the frame rate, its ten-second average, four render statistics of
// the last frame and the device's memory. Sampling and averaging run on game time, so they
// stand still while the game is paused; the labels are rebuilt every frame.
class InGameProfiler final : public engine::Component {
public:
    static constexpr float kSampleSeconds = 0.1f;
    static constexpr float kAverageSeconds = 10.0f;
    static constexpr int kTargetFrameRate = 60;

    int totalSamples = 0;
    float fpsSUM = 0.0f;
    engine::StatsRecorder trisRecorder;
    engine::StatsRecorder verticesRecorder;
    engine::StatsRecorder drawCallsRecorder;
    engine::StatsRecorder setPassCallsRecorder;
    // Editor fields.
    engine::Ref<engine::Text> text_RAM;
    engine::Ref<engine::Text> text_FPS;
    engine::Ref<engine::Text> text_Batches;
    engine::Ref<engine::Text> text_Verts;
    engine::Ref<engine::Text> text_Tries;
    engine::Ref<engine::Text> text_SetPass;
    engine::Ref<engine::Text> text_AverageFPS;
    // The graphics quality in use ("Quality: HIGH").
    engine::Ref<engine::Text> text_Quality;
    float fps = 0.0f;
    float setPassCalls = 0.0f;
    float drawCalls = 0.0f;
    float vertsCount = 0.0f;
    float trisCount = 0.0f;
    float avgFPS = 0.0f;

    void OnWake() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

    void UpdateAverageFPS();
    engine::Routine C_FPS_Calculator();

    // "FPS: 60": the nearest whole number, a tie to the even one.
    static std::string FpsText(float fps);
    // "RAM: 4 GB" for 3780 megabytes: gigabytes to the nearest whole number.
    static std::string RamText(int megabytes);

private:
    engine::RoutineHandle sampling_{};
    // Whether `fps` holds a sample the next step may count: a frame of no duration gives none.
    bool sampleReady_ = false;
};

}  // namespace game
