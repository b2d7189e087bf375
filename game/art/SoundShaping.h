#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace game {

// The few building blocks the game's sounds are made of: pitched voices with a sweep and an
// envelope, filtered noise, one-pole filters and echoes, written into a mono buffer. Times
// are in seconds, frequencies in hertz, levels linear (1 is full scale). Everything is
// deterministic: the same calls with the same seeds give the same samples.
class SoundShaping {
public:
    static constexpr int kSampleRate = 48000;

    enum class Wave { Sine, Triangle, Saw, Square };

    // A pitched voice: the pitch glides exponentially from `from` to `to` over its length;
    // the level rises linearly over `attack`, then decays exponentially with time constant
    // `decay` (0: it holds), and the last `release` seconds fade out.
    struct Voice {
        Wave wave = Wave::Sine;
        float from = 440.0f;
        float to = 440.0f;
        float level = 0.5f;
        float attack = 0.002f;
        float decay = 0.0f;
        float release = 0.005f;
        // Depth (0..1) and rate of a tremble in level (a growl's rattle, a bird's warble).
        float wobbleDepth = 0.0f;
        float wobbleRate = 0.0f;
    };

    // Noise with the same envelope, filtered to a band (0 leaves that side open).
    struct Noise {
        float level = 0.5f;
        float attack = 0.001f;
        float decay = 0.05f;
        float release = 0.005f;
        float lowpass = 0.0f;
        float highpass = 0.0f;
        std::uint32_t seed = 1;
    };

    static std::size_t Frames(float seconds);
    static std::vector<float> Silence(float seconds);

    // Adds the voice from `start` for `seconds`. With `wrap`, what runs past the end comes
    // round to the beginning, so a loop carries a note across its seam.
    static void Add(std::vector<float>& out, float start, float seconds, const Voice& voice,
                    bool wrap = false);
    static void Add(std::vector<float>& out, float start, float seconds, const Noise& noise,
                    bool wrap = false);

    // A one-pole filter over the whole buffer.
    static void Lowpass(std::vector<float>& out, float cutoff);
    // Adds copies of the sound `delay` seconds later, each `feedback` times the one before.
    static void Echo(std::vector<float>& out, float delay, float feedback, int repeats);
    // Scales so that the loudest sample is `peak`; silence stays silent.
    static void Normalise(std::vector<float>& out, float peak);
    static float Peak(std::span<const float> samples);
};

}  // namespace game
