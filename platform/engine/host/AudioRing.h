#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <span>

namespace engine::host {

// A lock-free ring of audio samples between exactly two threads: the main thread writes
// what it mixed, the sound device's callback reads it. Neither ever waits for the other or
// takes a lock, so a slow frame can only run the ring dry (the callback then plays silence
// for what is missing), never make the callback wait.
//
// Single producer, single consumer: Write from one thread only, Read from one other thread
// only. The write index is published with release order after the samples are stored and
// read with acquire order before they are loaded (and the other way round for the read
// index), so each side sees the other's samples whole.
class AudioRing {
public:
    // Room for `capacity` samples (at least 1).
    explicit AudioRing(std::size_t capacity);
    AudioRing(const AudioRing&) = delete;
    AudioRing& operator=(const AudioRing&) = delete;

    std::size_t Capacity() const { return capacity_; }

    // Producer: copies as many of `samples` as there is room for; returns how many.
    std::size_t Write(std::span<const float> samples);
    // Producer: room left to write now.
    std::size_t FreeSpace() const;

    // Consumer: fills `out` with what is there; returns how many samples it copied (the rest
    // of `out` is left untouched).
    std::size_t Read(std::span<float> out);
    // Either side: samples waiting to be read (a snapshot; the other side may change it).
    std::size_t Available() const;

private:
    const std::size_t capacity_;
    std::unique_ptr<float[]> samples_;
    // Counters that only grow; the slot is the counter modulo the capacity. Apart, so the two
    // threads do not share a cache line.
    alignas(64) std::atomic<std::size_t> written_{0};
    alignas(64) std::atomic<std::size_t> read_{0};
};

}  // namespace engine::host
