/*
 * Moves float samples between two threads through a fixed buffer and two running counters. Write
 * and Read each copy first and advance their own counter last, so a slot changes hands after its
 * copy is done. A full or empty ring gives a short count, not a wait.
 */
#include "platform/engine/host/AudioRing.h"

#include <algorithm>

namespace engine::host {

// capacity_ is declared before samples_, so the clamped size is ready for the allocation; a
// request of 0 gives one slot.
AudioRing::AudioRing(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)),
      samples_(std::make_unique<float[]>(capacity_)) {}

std::size_t AudioRing::FreeSpace() const {
    const std::size_t written = written_.load(std::memory_order_relaxed);
    const std::size_t read = read_.load(std::memory_order_acquire);
    return capacity_ - (written - read);
}

std::size_t AudioRing::Available() const {
    const std::size_t written = written_.load(std::memory_order_acquire);
    const std::size_t read = read_.load(std::memory_order_acquire);
    return written - read;
}

std::size_t AudioRing::Write(std::span<const float> samples) {
    const std::size_t written = written_.load(std::memory_order_relaxed);
    // Acquire: the consumer finished loading the slots it gave back before we reuse them.
    const std::size_t read = read_.load(std::memory_order_acquire);
    // With capacity 8, written 10 and read 5, three slots are free: a block of 4 stores 3, in
    // slots 2, 3 and 4.
    const std::size_t count = std::min(samples.size(), capacity_ - (written - read));
    for (std::size_t i = 0; i < count; ++i) {
        samples_[(written + i) % capacity_] = samples[i];
    }
    written_.store(written + count, std::memory_order_release);
    return count;
}

std::size_t AudioRing::Read(std::span<float> out) {
    const std::size_t read = read_.load(std::memory_order_relaxed);
    // Acquire: the producer's stores to these slots happened before we load them.
    const std::size_t written = written_.load(std::memory_order_acquire);
    const std::size_t count = std::min(out.size(), written - read);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = samples_[(read + i) % capacity_];
    }
    read_.store(read + count, std::memory_order_release);
    return count;
}

}  // namespace engine::host
