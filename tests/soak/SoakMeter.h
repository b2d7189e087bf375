#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace soak {

// Frame times of a long run, kept in fixed buckets so that measuring millions of frames
// allocates nothing after the start (the soak watches the process's memory).
class FrameTimes {
public:
    static constexpr double kBucketMicroseconds = 5.0;
    static constexpr std::size_t kBuckets = 40'000;  // 200 ms; longer frames share the last

    void Add(std::chrono::steady_clock::duration frame);
    std::uint64_t Count() const { return count_; }
    // The time at or below which `share` (0 to 1) of the frames ran, in milliseconds, to a
    // bucket's width.
    double PercentileMs(double share) const;
    double MaxMs() const { return maxMs_; }

private:
    std::array<std::uint64_t, kBuckets> buckets_{};
    std::uint64_t count_ = 0;
    double maxMs_ = 0.0;
};

// The process's resident memory in bytes, after handing the allocator's free pages back to
// the system, so the figure follows what is still held rather than what was once freed.
std::size_t ResidentBytes();
// The bytes the allocator has handed out and not had back: what the game still holds, without
// the pages the allocator keeps for later.
std::size_t HeapInUseBytes();

}  // namespace soak
