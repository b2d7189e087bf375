#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace engine {

class RenderStatistics;

// Records one render statistics counter ("Batches Count"...) frame by frame, keeping the
// last `capacity` frames' values. Made by RenderStatistics::StartRecorder; released by
// Release or when it goes. A recorder of an unknown counter, a released one and one whose
// statistics service is gone are not valid, and read 0.
class StatsRecorder {
public:
    StatsRecorder() = default;
    ~StatsRecorder() { Release(); }
    StatsRecorder(StatsRecorder&&) noexcept = default;
    StatsRecorder& operator=(StatsRecorder&& other) noexcept;
    StatsRecorder(const StatsRecorder&) = delete;
    StatsRecorder& operator=(const StatsRecorder&) = delete;

    bool Valid() const { return channel_ && channel_->live; }
    // The counter's name; empty for a recorder that was never started.
    const std::string& Counter() const;
    std::size_t Capacity() const { return channel_ ? channel_->capacity : 0; }
    // Frames recorded so far, at most the capacity.
    std::size_t Count() const { return Valid() ? channel_->samples.size() : 0; }
    // The value of the last finished frame; 0 before the first frame ends.
    std::int64_t LastValue() const;
    // Oldest first; 0 past Count().
    std::int64_t GetSample(std::size_t index) const;

    void Release();

private:
    friend class RenderStatistics;

    // What the statistics service feeds; it holds it weakly.
    struct Channel {
        std::string counter;
        std::size_t capacity = 1;
        std::deque<std::int64_t> samples;
        bool live = true;
    };
    explicit StatsRecorder(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}

    std::shared_ptr<Channel> channel_;
};

}  // namespace engine
