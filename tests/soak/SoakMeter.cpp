/*
 * Sorts frame times into a histogram that percentiles are read from, and takes memory figures from
 * /proc and glibc's allocator.
 */
#include "tests/soak/SoakMeter.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace soak {

void FrameTimes::Add(std::chrono::steady_clock::duration frame) {
    const double microseconds = std::chrono::duration<double, std::micro>(frame).count();
    const auto bucket = static_cast<std::size_t>(std::max(0.0, microseconds / kBucketMicroseconds));
    // A 12 microsecond frame lands in bucket 2; one beyond the range is clamped into the last,
    // while maxMs_ keeps its true length.
    ++buckets_[std::min(bucket, kBuckets - 1)];
    ++count_;
    maxMs_ = std::max(maxMs_, microseconds / 1000.0);
}

double FrameTimes::PercentileMs(double share) const {
    if (count_ == 0) {
        return 0.0;
    }
    const auto wanted =
        static_cast<std::uint64_t>(std::ceil(share * static_cast<double>(count_)));
    std::uint64_t seen = 0;
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) {
        seen += buckets_[bucket];
        // For 200 frames and a share of 0.5 this stops at the bucket of the 100th shortest. The
        // minimum of 1 keeps a share of 0 from matching an empty bucket.
        if (seen >= std::max<std::uint64_t>(wanted, 1)) {
            // The bucket's upper edge: the frames in it ran at most that long.
            return static_cast<double>(bucket + 1) * kBucketMicroseconds / 1000.0;
        }
    }
    return maxMs_;
}

std::size_t ResidentBytes() {
    malloc_trim(0);
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return 0;
    }
    unsigned long pages = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &pages, &resident);
    std::fclose(statm);
    if (read != 2) {
        return 0;
    }
    // statm counts in pages.
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace soak

namespace soak {

std::size_t HeapInUseBytes() {
    const struct mallinfo2 info = mallinfo2();
    // Blocks in the heap plus those mapped separately with mmap.
    return info.uordblks + info.hblkhd;
}

}  // namespace soak
