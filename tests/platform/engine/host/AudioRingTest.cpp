/*
 * Checks that a ring of samples hands over what was written, in order and without loss, first in
 * scripted steps on one thread and then between two threads. Samples are a running count, so a
 * lost, repeated or misplaced one shows up as a wrong number. Read and Write may move fewer
 * samples than asked, and the tests go on from the count they return.
 */
#include "platform/engine/host/AudioRing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

namespace {

using engine::host::AudioRing;

struct RingCase {
    const char* name;
    std::size_t capacity;
    std::vector<int> steps;  // > 0 writes that many counted samples, < 0 reads that many
    std::vector<std::size_t> moved;  // samples each step moved
};

class RingSteps : public ::testing::TestWithParam<RingCase> {};

TEST_P(RingSteps, MoveWhatFitsAndReadBackInOrder) {
    const RingCase& c = GetParam();
    AudioRing ring(c.capacity);
    float nextWritten = 0.0f;
    float nextRead = 0.0f;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const int step = c.steps[i];
        if (step > 0) {
            std::vector<float> samples(static_cast<std::size_t>(step));
            std::iota(samples.begin(), samples.end(), nextWritten);
            const std::size_t moved = ring.Write(samples);
            // Advances only by what was accepted, so refused samples are offered again by the next
            // write and the reader still expects an unbroken count.
            nextWritten += static_cast<float>(moved);
            EXPECT_EQ(moved, c.moved[i]) << "step " << i;
        } else {
            // Filled with -1, which is never written, so that places Read did not touch can be
            // recognised.
            std::vector<float> out(static_cast<std::size_t>(-step), -1.0f);
            const std::size_t moved = ring.Read(out);
            EXPECT_EQ(moved, c.moved[i]) << "step " << i;
            for (std::size_t k = 0; k < moved; ++k) {
                EXPECT_EQ(out[k], nextRead++) << "step " << i << " sample " << k;
            }
            for (std::size_t k = moved; k < out.size(); ++k) {
                EXPECT_EQ(out[k], -1.0f) << "what the ring lacked is left alone";
            }
        }
        EXPECT_EQ(ring.Available() + ring.FreeSpace(), ring.Capacity());
    }
}

// In the wrapping case, 6 in and 4 out leave 2, so the next 6 fill all 8 places and run past the
// end of the storage. In the first case only 3 of the second 5 fit.
INSTANTIATE_TEST_SUITE_P(
    AudioRing, RingSteps,
    ::testing::Values(RingCase{"FillsUpAndRefusesTheRest", 8, {5, 5, -20}, {5, 3, 8}},
                      RingCase{"WrapsAroundTheEnd", 8, {6, -4, 6, -8}, {6, 4, 6, 8}},
                      RingCase{"ReadingAnEmptyRingGivesNothing", 4, {-3, 2, -3}, {0, 2, 2}},
                      RingCase{"ManyLapsKeepTheOrder", 3,
                               {2, -1, 2, -3, 3, -2, 1, -2}, {2, 1, 2, 3, 3, 2, 1, 2}}),
    [](const ::testing::TestParamInfo<RingCase>& tested) { return std::string(tested.param.name); });

// The two sides on their own threads, as the main thread and the sound callback use it: the
// reader sees every sample exactly once, in order, never a half-written one. Run under TSan
// by `make test-threads`.
TEST(AudioRingThreads, AProducerAndAConsumerHandOverEverySampleInOrder) {
    constexpr std::size_t kTotal = 200000;
    AudioRing ring(257);  // not a power of two, and small, so both sides wrap constantly
    std::atomic<bool> failed{false};
    std::thread consumer([&] {
        std::vector<float> out(64);
        std::size_t expected = 0;
        while (expected < kTotal) {
            const std::size_t moved = ring.Read(out);
            for (std::size_t i = 0; i < moved; ++i) {
                // Both sides derive the value from their own running position, modulo 4096, so one
                // lost or doubled sample puts later comparisons out of step.
                if (out[i] != static_cast<float>(expected % 4096)) {
                    failed = true;
                }
                ++expected;
            }
            if (moved == 0) {
                std::this_thread::yield();
            }
        }
    });
    std::size_t written = 0;
    std::vector<float> batch(100);
    while (written < kTotal) {
        // Cuts the last batch so that exactly kTotal samples are sent, the number at which the
        // consumer stops.
        const std::size_t count = std::min(batch.size(), kTotal - written);
        for (std::size_t i = 0; i < count; ++i) {
            batch[i] = static_cast<float>((written + i) % 4096);
        }
        // After a partial write the next batch is rebuilt from written, so the samples that did
        // not fit are sent again.
        const std::size_t moved = ring.Write(std::span<const float>(batch.data(), count));
        written += moved;
        if (moved == 0) {
            std::this_thread::yield();
        }
    }
    // Joined first, so the reader has finished before its result and the empty ring are checked.
    consumer.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(ring.Available(), 0u);
}

}  // namespace
