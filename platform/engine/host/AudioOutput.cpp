#include "platform/engine/host/AudioOutput.h"

#include <SDL.h>

#if defined(DINO_HAVE_ALSA)
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <span>
#include <string>

#include <fmt/format.h>

#include "platform/engine/log/Log.h"
#include "platform/engine/media/AudioListener.h"

namespace engine::host {
namespace {

#if defined(DINO_HAVE_ALSA)
// One of ALSA's own lines, as its default handler would print it, into the log at info level.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void AlsaLine(const char* file, int line, const char* function, int error, const char* format, ...) {
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    std::string text = fmt::format("ALSA lib {}:{}:({}) {}", file, line, function, message);
    if (error != 0) {
        text += fmt::format(": {}", snd_strerror(error));
    }
    Log::Info(text);
}
#pragma GCC diagnostic pop
#endif

// The sound library under SDL writes its own complaints about the device (several lines for
// one missing card) straight to standard error. They go to the log as info lines instead: the
// log file keeps them, a terminal shows them with --verbose, and the player reads the one line
// of the game's own when there is no device.
void KeepDeviceChatterInTheLog() {
#if defined(DINO_HAVE_ALSA)
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(&AlsaLine); });
#endif
}

}  // namespace

AudioOutput::AudioOutput() = default;

AudioOutput::~AudioOutput() {
    Close();
}

bool AudioOutput::Open(const Settings& settings) {
    Close();
    KeepDeviceChatterInTheLog();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Noticef("No sound device ({}); the game plays silent", SDL_GetError());
            return false;
        }
        ownsSubsystem_ = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = settings.sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = static_cast<std::uint8_t>(std::clamp(settings.channels, 1, 2));
    wanted.samples = static_cast<std::uint16_t>(std::clamp(settings.deviceFrames, 64, 8192));
    wanted.callback = &AudioOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec got{};
    // SDL converts whatever the device wants from the float stereo we give it.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device == 0) {
        Log::Noticef("No sound device ({}); the game plays silent", SDL_GetError());
        Close();
        return false;
    }
    settings_ = settings;
    settings_.channels = got.channels;
    settings_.sampleRate = got.freq;
    const auto ahead = static_cast<std::size_t>(std::max(settings.aheadFrames, settings.deviceFrames));
    const auto channels = static_cast<std::size_t>(got.channels);
    // Twice the lead, so the main thread always finds room for a whole frame's worth.
    ring_ = std::make_unique<AudioRing>(2 * ahead * channels);
    mixer_ = std::make_unique<AudioMixer>(got.freq, got.channels);
    scratch_.assign(ahead * channels, 0.0f);
    device_ = device;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::Close() {
    if (device_ != 0) {
        // Closing waits for a callback that is running, so the ring outlives every use of it.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
    ring_.reset();
    mixer_.reset();
}

void AudioOutput::Pump(const AudioListener& listener, bool silent) {
    if (!IsOpen()) {
        return;
    }
    const auto channels = static_cast<std::size_t>(settings_.channels);
    const std::size_t target = static_cast<std::size_t>(settings_.aheadFrames) * channels;
    // Counts here are samples, not frames: 2400 frames of stereo make a target of 4800, and with
    // 3200 still waiting, 1600 samples (800 frames) are mixed.
    const std::size_t available = ring_->Available();
    if (available >= target) {
        return;
    }
    std::size_t wanted = std::min(target - available, ring_->FreeSpace());
    // Only whole frames are written; a stray sample would swap left and right from then on.
    wanted -= wanted % channels;
    const std::span<float> out(scratch_.data(), std::min(wanted, scratch_.size()));
    if (silent || listener.Paused()) {
        // Silence is still written to the ring, so a pause does not count as missing frames.
        mixer_->MixSilence(out);
    } else {
        const std::vector<AudioVoice> voices = listener.Voices();
        mixer_->Mix(voices, out);
    }
    ring_->Write(out);
}

// Runs on the audio thread, so it neither mixes nor logs. If 1000 of 1024 stereo samples are
// there, the last 24 are zeroed, and 512 frames count as played, 12 of them as missing.
void AudioOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto& output = *static_cast<AudioOutput*>(self);
    const std::span<float> out(reinterpret_cast<float*>(stream),
                               static_cast<std::size_t>(bytes) / sizeof(float));
    const std::size_t copied = output.ring_->Read(out);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(copied), out.end(), 0.0f);
    const auto channels = static_cast<std::uint64_t>(output.settings_.channels);
    // Relaxed order is enough: the counters are plain totals, and no other data is published
    // through them.
    output.played_.fetch_add(out.size() / channels, std::memory_order_relaxed);
    output.missing_.fetch_add((out.size() - copied) / channels, std::memory_order_relaxed);
}

}  // namespace engine::host
