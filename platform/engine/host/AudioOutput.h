#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/host/AudioMixer.h"
#include "platform/engine/host/AudioRing.h"

namespace engine {
class AudioListener;
}

namespace engine::host {

// The game's sound on the desktop: an SDL audio device whose callback only copies samples
// out of a lock-free ring (and plays silence for whatever the ring lacks); the main thread
// keeps the ring filled a little ahead by mixing the audio listener's voices (Pump, once a
// frame). The callback runs on SDL's audio thread and never touches engine state: all it
// shares with the main thread is the ring and two counters.
//
// Without a sound device (none on the machine, or SDL's audio cannot start) Open says so in
// one log line and the output stays closed: Pump does nothing and the game plays silent.
class AudioOutput {
public:
    struct Settings {
        int sampleRate = 48000;
        int channels = 2;
        // Frames per device callback.
        int deviceFrames = 512;
        // How far ahead of the device the main thread keeps the ring filled, in frames. At
        // 60 frames a second a frame is 800 samples at 48 kHz; this covers a slow frame.
        int aheadFrames = 2400;
    };

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device and starts it. False (with one line) when there is none.
    bool Open(const Settings& settings);
    bool IsOpen() const { return device_ != 0; }
    void Close();

    // Main thread, once a frame: mixes the listener's voices until the ring holds
    // aheadFrames; silence (with the voices standing still) while `silent` (the game is
    // held behind an ad) or the listener is paused.
    void Pump(const AudioListener& listener, bool silent);

    // What the device has taken so far, in frames, and how many of them the ring could not
    // supply (played as silence). Read from any thread.
    std::uint64_t FramesPlayed() const { return played_.load(std::memory_order_relaxed); }
    std::uint64_t FramesMissing() const { return missing_.load(std::memory_order_relaxed); }
    const Settings& Current() const { return settings_; }

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    Settings settings_;
    std::unique_ptr<AudioRing> ring_;
    std::unique_ptr<AudioMixer> mixer_;
    std::vector<float> scratch_;
    std::uint32_t device_ = 0;
    bool ownsSubsystem_ = false;
    std::atomic<std::uint64_t> played_{0};
    std::atomic<std::uint64_t> missing_{0};
};

}  // namespace engine::host
