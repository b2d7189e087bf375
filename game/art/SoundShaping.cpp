#include "game/art/SoundShaping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {
namespace {

constexpr double kRate = SoundShaping::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

float WaveAt(SoundShaping::Wave wave, double phase) {
    switch (wave) {
        case SoundShaping::Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case SoundShaping::Wave::Triangle:
            return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case SoundShaping::Wave::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        case SoundShaping::Wave::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
    }
    return 0.0f;
}

// Level of an attack-decay-release envelope `t` seconds into a sound of `length` seconds.
float Envelope(double t, double length, float attackSeconds, float decaySeconds,
               float releaseSeconds) {
    const auto attack = static_cast<double>(attackSeconds);
    const auto decay = static_cast<double>(decaySeconds);
    const auto release = static_cast<double>(releaseSeconds);
    double level = 1.0;
    if (attack > 0.0 && t < attack) {
        level = t / attack;
    } else if (decay > 0.0) {
        level = std::exp(-(t - attack) / decay);
    }
    const double left = length - t;
    if (release > 0.0 && left < release) {
        level *= std::max(0.0, left / release);
    }
    return static_cast<float>(level);
}

// A small, fast generator: noise needs no quality beyond "sounds like hiss".
struct Xorshift {
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

float OnePoleCoefficient(float cutoff) {
    return static_cast<float>(1.0 - std::exp(-kTwoPi * static_cast<double>(cutoff) / kRate));
}

// Where sample i of a sound that starts at `first` lands, or false past the end.
bool Place(std::size_t first, std::size_t i, std::size_t size, bool wrap, std::size_t& at) {
    at = first + i;
    if (at < size) {
        return true;
    }
    if (!wrap || size == 0) {
        return false;
    }
    at %= size;
    return true;
}

}  // namespace

std::size_t SoundShaping::Frames(float seconds) {
    return static_cast<std::size_t>(std::lround(std::max(0.0, static_cast<double>(seconds)) * kRate));
}

std::vector<float> SoundShaping::Silence(float seconds) {
    return std::vector<float>(Frames(seconds), 0.0f);
}

void SoundShaping::Add(std::vector<float>& out, float start, float seconds, const Voice& voice,
                       bool wrap) {
    const std::size_t first = Frames(start);
    const std::size_t count = Frames(seconds);
    const double length = static_cast<double>(seconds);
    const double ratio = voice.from > 0.0f && voice.to > 0.0f
                             ? std::log(static_cast<double>(voice.to) /
                                        static_cast<double>(voice.from))
                             : 0.0;
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = 0;
        if (!Place(first, i, out.size(), wrap, at)) {
            break;
        }
        const double t = static_cast<double>(i) / kRate;
        const double frequency = static_cast<double>(voice.from) * std::exp(ratio * t / length);
        float level = voice.level * Envelope(t, length, voice.attack, voice.decay, voice.release);
        if (voice.wobbleDepth > 0.0f) {
            const double wobble =
                0.5 + 0.5 * std::sin(kTwoPi * static_cast<double>(voice.wobbleRate) * t);
            level *= 1.0f - voice.wobbleDepth * static_cast<float>(wobble);
        }
        out[at] += level * WaveAt(voice.wave, phase);
        phase += frequency / kRate;
        phase -= std::floor(phase);
    }
}

void SoundShaping::Add(std::vector<float>& out, float start, float seconds, const Noise& noise,
                       bool wrap) {
    const std::size_t first = Frames(start);
    const std::size_t count = Frames(seconds);
    const double length = static_cast<double>(seconds);
    Xorshift random{noise.seed == 0 ? 1u : noise.seed};
    const float low = noise.lowpass > 0.0f ? OnePoleCoefficient(noise.lowpass) : 1.0f;
    const float high = noise.highpass > 0.0f ? OnePoleCoefficient(noise.highpass) : 0.0f;
    // Two low-pass stages make the band's edge steep enough to hear as a different colour.
    float lowA = 0.0f;
    float lowB = 0.0f;
    float highState = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = 0;
        if (!Place(first, i, out.size(), wrap, at)) {
            break;
        }
        float sample = random.Next();
        lowA += low * (sample - lowA);
        lowB += low * (lowA - lowB);
        sample = noise.lowpass > 0.0f ? lowB : sample;
        highState += high * (sample - highState);
        sample -= highState;
        const double t = static_cast<double>(i) / kRate;
        out[at] += noise.level * Envelope(t, length, noise.attack, noise.decay, noise.release) *
                   sample;
    }
}

void SoundShaping::Lowpass(std::vector<float>& out, float cutoff) {
    const float a = OnePoleCoefficient(cutoff);
    float state = 0.0f;
    for (float& sample : out) {
        state += a * (sample - state);
        sample = state;
    }
}

void SoundShaping::Highpass(std::vector<float>& out, float cutoff) {
    const float a = OnePoleCoefficient(cutoff);
    float state = 0.0f;
    for (float& sample : out) {
        state += a * (sample - state);
        sample -= state;
    }
}

void SoundShaping::Echo(std::vector<float>& out, float delay, float feedback, int repeats) {
    const std::size_t step = Frames(delay);
    if (step == 0) {
        return;
    }
    // Back to front, so each echo copies the dry sound, not the echoes already added.
    const std::vector<float> dry = out;
    float gain = 1.0f;
    for (int r = 1; r <= repeats; ++r) {
        gain *= feedback;
        const std::size_t offset = step * static_cast<std::size_t>(r);
        for (std::size_t i = 0; i + offset < out.size(); ++i) {
            out[i + offset] += gain * dry[i];
        }
    }
}

float SoundShaping::Peak(std::span<const float> samples) {
    float peak = 0.0f;
    for (const float sample : samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

void SoundShaping::Normalise(std::vector<float>& out, float peak) {
    const float loudest = Peak(out);
    if (loudest <= 0.0f) {
        return;
    }
    const float gain = peak / loudest;
    for (float& sample : out) {
        sample *= gain;
    }
}

}  // namespace game
