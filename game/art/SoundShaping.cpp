/*
 * Synthesises sound by adding into a float buffer that the caller owns. Silence fixes the length,
 * the two Add overloads mix voices and noise on top of what is there, and Lowpass, Echo and
 * Normalise then rework the whole buffer in place. The buffer never grows: samples past its end
 * are dropped or, on request, folded back to the start. Oscillator, envelope and filter state
 * lives inside one call, so calls share nothing but the buffer. Adding can push samples beyond
 * full scale, so Normalise belongs after the last Add or Echo.
 */
#include "game/art/SoundShaping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {
namespace {

constexpr double kRate = SoundShaping::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Phase counts cycles and must lie in 0 to 1, which Add ensures by dropping whole cycles. The
// triangle starts at -1, crosses 0 at 0.25 and peaks at 0.5.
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

// An attack-decay-release envelope walked sample by sample: a linear rise over the attack,
// then an exponential fall with the decay's time constant (none: it holds), and a linear fade
// over the last `release` seconds. Worked out by steps rather than an exp() a sample, since
// the menu music alone is millions of samples.
class Envelope {
public:
    // The release is cut to the sound's length, so a short sound fades from its first sample
    // instead of starting part-way down the ramp.
    Envelope(std::size_t count, float attack, float decay, float release)
        : count_(count),
          attack_(SoundShaping::Frames(attack)),
          release_(std::min(SoundShaping::Frames(release), count)),
          fall_(decay > 0.0f ? std::exp(-1.0 / (static_cast<double>(decay) * kRate)) : 1.0) {}

    // Call it once per sample and at most count times: beyond that the unsigned count_ - i_ would
    // wrap round.
    float Next() {
        double level = 1.0;
        // A zero attack skips this branch, and with it the division by zero. The default voice
        // attack of 0.002 s is 96 frames, rising from 0/96 to 95/96 before the decay starts from
        // 1.
        if (i_ < attack_) {
            level = static_cast<double>(i_) / static_cast<double>(attack_);
        } else {
            level = held_;
            held_ *= fall_;
        }
        const std::size_t left = count_ - i_;
        if (left < release_) {
            level *= static_cast<double>(left) / static_cast<double>(release_);
        }
        ++i_;
        return static_cast<float>(level);
    }

private:
    std::size_t count_;
    std::size_t attack_;
    std::size_t release_;
    double fall_;
    double held_ = 1.0;
    std::size_t i_ = 0;
};

// A small, fast generator: noise needs no quality beyond "sounds like hiss".
struct Xorshift {
    // Must not be 0: shifts and xors of 0 give 0 for ever, a constant -1 instead of noise.
    std::uint32_t state;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// The share of the gap to the input that a filter closes each sample: about 0.123 at 1000 Hz, and
// 0 at a cutoff of 0.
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
    // One lap is a plain subtraction, and the modulo serves longer overruns: with size 100, 130
    // lands at 30 and 250 at 50.
    at = at - size < size ? at - size : at % size;
    return true;
}

}  // namespace

std::size_t SoundShaping::Frames(float seconds) {
    // Rounding matters: 0.005f is slightly below 0.005, so truncating would give 239 frames
    // instead of 240. Negative times count as 0.
    return static_cast<std::size_t>(
        std::lround(std::max(0.0, static_cast<double>(seconds)) * kRate));
}

std::vector<float> SoundShaping::Silence(float seconds) {
    return std::vector<float>(Frames(seconds), 0.0f);
}

void SoundShaping::Add(std::vector<float>& out, float start, float seconds, const Voice& voice,
                       bool wrap) {
    const std::size_t first = Frames(start);
    const std::size_t count = Frames(seconds);
    // The glide divides by count and takes the logarithm of to / from, so both pitches must be
    // positive; the negated tests also reject NaN.
    if (count == 0 || !(voice.from > 0.0f) || !(voice.to > 0.0f)) {
        return;
    }
    // The pitch glides by the same ratio every sample.
    const double glide =
        std::exp(std::log(static_cast<double>(voice.to) / static_cast<double>(voice.from)) /
                 static_cast<double>(count));
    // Cycles per sample. Equal ratios mean that a fall from 880 to 440 Hz passes about 622 Hz at
    // half time, not 660.
    double step = static_cast<double>(voice.from) / kRate;
    const double wobbleStep = static_cast<double>(voice.wobbleRate) / kRate;
    Envelope envelope(count, voice.attack, voice.decay, voice.release);
    double phase = 0.0;
    double wobblePhase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = 0;
        if (!Place(first, i, out.size(), wrap, at)) {
            break;
        }
        float level = voice.level * envelope.Next();
        if (voice.wobbleDepth > 0.0f) {
            // Swings between 0 and 1, so the tremble only lowers the level: a depth of 0.4 moves
            // the gain between 0.6 and 1, starting at 0.8.
            const double wobble = 0.5 + 0.5 * std::sin(kTwoPi * wobblePhase);
            level *= 1.0f - voice.wobbleDepth * static_cast<float>(wobble);
            wobblePhase += wobbleStep;
        }
        out[at] += level * WaveAt(voice.wave, phase);
        phase += step;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
        }
        step *= glide;
    }
}

void SoundShaping::Add(std::vector<float>& out, float start, float seconds, const Noise& noise,
                       bool wrap) {
    const std::size_t first = Frames(start);
    const std::size_t count = Frames(seconds);
    Envelope envelope(count, noise.attack, noise.decay, noise.release);
    // Seed 0 would lock the generator, so it gives the same noise as seed 1.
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
        // The high-pass tracks the slow part of the signal and subtracts it; with a coefficient of
        // 0 the state stays 0 and nothing is removed.
        highState += high * (sample - highState);
        sample -= highState;
        out[at] += noise.level * envelope.Next() * sample;
    }
}

void SoundShaping::Lowpass(std::vector<float>& out, float cutoff) {
    // Unlike a Noise lowpass of 0, which leaves the band open, a cutoff of 0 here silences the
    // buffer.
    const float a = OnePoleCoefficient(cutoff);
    float state = 0.0f;
    for (float& sample : out) {
        state += a * (sample - state);
        sample = state;
    }
}

void SoundShaping::Echo(std::vector<float>& out, float delay, float feedback, int repeats) {
    const std::size_t step = Frames(delay);
    if (step == 0) {
        return;
    }
    // Back to front, so each echo copies the dry sound, not the echoes already added.
    const std::vector<float> dry = out;
    // With feedback 0.5 and three repeats the copies have gains 0.5, 0.25 and 0.125. Echoes past
    // the end are lost, so leave room for the tail.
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
    // Silence or an empty buffer has peak 0, which the gain below would divide by.
    if (loudest <= 0.0f) {
        return;
    }
    const float gain = peak / loudest;
    for (float& sample : out) {
        sample *= gain;
    }
}

}  // namespace game
