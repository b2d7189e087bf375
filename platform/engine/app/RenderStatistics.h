#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/app/StatsRecorder.h"
#include "platform/engine/core/EngineSystem.h"

namespace engine {

class Engine;

// The render category's statistics counters, per frame, as the performance overlay shows
// them. The renderer reports each frame's values while it draws; when the next frame
// begins (before its updates) the finished frame's values become the counters' last values
// and go to every recorder. A frame in which nothing reported a counter counts 0 for it (a frame
// nothing drew). Reach it with engine.Service<RenderStatistics>().
class RenderStatistics final : public EngineSystem {
public:
    static constexpr std::string_view kSetPassCalls = "SetPass Calls Count";
    static constexpr std::string_view kBatches = "Batches Count";
    static constexpr std::string_view kVertices = "Vertices Count";
    static constexpr std::string_view kTriangles = "Triangles Count";
    // The most frames one recorder keeps.
    static constexpr std::size_t kMaxCapacity = 100000;

    explicit RenderStatistics(Engine& engine);
    ~RenderStatistics() override;
    RenderStatistics(const RenderStatistics&) = delete;
    RenderStatistics& operator=(const RenderStatistics&) = delete;

    // Starts recording a counter, keeping the last `capacity` frames (1..kMaxCapacity). An
    // unknown counter or a bad capacity gives a recorder that is not valid, and one log line.
    StatsRecorder StartRecorder(std::string_view counter, std::size_t capacity = 1);

    bool HasCounter(std::string_view counter) const;
    // Whether any counter has a live recorder (someone reads the counts).
    bool Recording() const;
    // The value of the last finished frame; 0 for an unknown counter.
    std::int64_t LastValue(std::string_view counter) const;

    // Renderer side, for the frame being drawn: sets a counter's value, or adds to it (one
    // batch at a time). An unknown counter or a negative value is refused with one log line.
    void Report(std::string_view counter, std::int64_t value);
    void Add(std::string_view counter, std::int64_t amount);

    void OnInput() override;

private:
    struct Counter {
        std::string name{};
        std::int64_t current = 0;  // the frame being drawn
        std::int64_t last = 0;     // the last finished frame
        std::vector<std::weak_ptr<StatsRecorder::Channel>> recorders{};
    };

    Counter* Find(std::string_view name);
    const Counter* Find(std::string_view name) const;
    void CloseFrame();

    std::vector<Counter> counters_;
};

}  // namespace engine
