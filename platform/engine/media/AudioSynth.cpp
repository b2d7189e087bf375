/*
 * Computes sounds as mono float samples. Tone, Noise and Melody check their arguments first and
 * return null, after one log line, at the first bad one; only then do they turn seconds into
 * frames, fill a buffer and move it into AudioClip::Create. Tone and Melody get their samples from
 * AppendNote, while Noise applies the same edge fade itself. Nothing is kept between calls.
 */
#include "platform/engine/media/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/engine/log/Log.h"
#include "platform/engine/core/Random.h"

namespace engine {
namespace {

bool CheckOptions(const std::string& name, const SynthOptions& options) {
    if (options.sampleRate < AudioClip::kMinSampleRate ||
        options.sampleRate > AudioClip::kMaxSampleRate) {
        Log::Errorf("Sound \"{}\" not made: sample rate {} Hz is outside {}..{}", name,
                    options.sampleRate, AudioClip::kMinSampleRate, AudioClip::kMaxSampleRate);
        return false;
    }
    // NaN fails both comparisons, so the negated form refuses it; testing for below 0 or above 1
    // would let it through.
    if (!(options.amplitude >= 0.0f && options.amplitude <= 1.0f)) {
        Log::Errorf("Sound \"{}\" not made: amplitude {} is outside 0..1", name, options.amplitude);
        return false;
    }
    if (!(options.fadeSeconds >= 0.0f && std::isfinite(options.fadeSeconds))) {
        Log::Errorf("Sound \"{}\" not made: fade {} s is not a duration", name,
                    options.fadeSeconds);
        return false;
    }
    return true;
}

bool CheckSeconds(const std::string& name, float seconds) {
    if (!(seconds > 0.0f && seconds <= AudioSynth::kMaxSeconds)) {
        Log::Errorf("Sound \"{}\" not made: {} s is outside 0..{} s", name, seconds,
                    AudioSynth::kMaxSeconds);
        return false;
    }
    return true;
}

bool CheckFrequency(const std::string& name, float frequency, int sampleRate) {
    // At 44100 Hz the limit is 22050 Hz, itself refused: a sine there is sampled only at phases 0
    // and 0.5, where it is zero.
    const float nyquist = static_cast<float>(sampleRate) / 2.0f;
    if (!(frequency > 0.0f && frequency < nyquist)) {
        Log::Errorf("Sound \"{}\" not made: {} Hz is outside 0..{} Hz", name, frequency, nyquist);
        return false;
    }
    return true;
}

std::size_t FramesFor(float seconds, int sampleRate) {
    // Doubles, because 600 s at 44100 Hz is 26460000 frames, past the 16777216 up to which a float
    // holds every whole number. A duration under half a frame rounds to 0.
    return static_cast<std::size_t>(
        std::lround(static_cast<double>(seconds) * static_cast<double>(sampleRate)));
}

// One period of the waveform at phase 0..1, from -1 to 1.
float Wave(Waveform waveform, double phase) {
    switch (waveform) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Waveform::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            // Rises from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then falls back the same
            // way.
            return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case Waveform::Sawtooth:
            return static_cast<float>(2.0 * phase - 1.0);
    }
    return 0.0f;
}

// Appends `frames` samples of `frequency` (0: silence), faded in and out.
void AppendNote(std::vector<float>& out, float frequency, std::size_t frames,
                const SynthOptions& options) {
    const double rate = static_cast<double>(options.sampleRate);
    // Half the note at most, so the two ramps never overlap: a 100-frame note with a 220-frame
    // fade gets 50.
    const std::size_t fade =
        std::min(FramesFor(options.fadeSeconds, options.sampleRate), frames / 2);
    for (std::size_t i = 0; i < frames; ++i) {
        float sample = 0.0f;
        if (frequency > 0.0f) {
            // Taken from the frame index, not a running sum, so rounding errors do not pile up
            // over a long note. At 440 Hz and 44100 Hz, frame 150 is 1.497 cycles in: phase 0.497.
            const double cycles = static_cast<double>(frequency) * static_cast<double>(i) / rate;
            sample = Wave(options.waveform, cycles - std::floor(cycles)) * options.amplitude;
        }
        if (fade > 0) {
            // Distance to the nearer end: 0 1 2 2 1 0 for six frames. With a fade of 2 the gains
            // are 0, 0.5, 1, 1, 0.5, 0.
            const std::size_t fromEdge = std::min(i, frames - 1 - i);
            if (fromEdge < fade) {
                sample *= static_cast<float>(fromEdge) / static_cast<float>(fade);
            }
        }
        out.push_back(sample);
    }
}

}  // namespace

std::shared_ptr<const AudioClip> AudioSynth::Tone(std::string name, float frequency, float seconds,
                                                  const SynthOptions& options) {
    if (!CheckOptions(name, options) || !CheckSeconds(name, seconds) ||
        !CheckFrequency(name, frequency, options.sampleRate)) {
        return nullptr;
    }
    std::vector<float> samples;
    const std::size_t frames = FramesFor(seconds, options.sampleRate);
    samples.reserve(frames);
    AppendNote(samples, frequency, frames, options);
    return AudioClip::Create(std::move(name), options.sampleRate, 1, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioSynth::Noise(std::string name, float seconds,
                                                   std::uint64_t seed,
                                                   const SynthOptions& options) {
    if (!CheckOptions(name, options) || !CheckSeconds(name, seconds)) {
        return nullptr;
    }
    Random random(seed);
    const std::size_t frames = FramesFor(seconds, options.sampleRate);
    std::vector<float> samples;
    samples.reserve(frames);
    const std::size_t fade =
        std::min(FramesFor(options.fadeSeconds, options.sampleRate), frames / 2);
    for (std::size_t i = 0; i < frames; ++i) {
        float sample = random.Range(-1.0f, 1.0f) * options.amplitude;
        const std::size_t fromEdge = std::min(i, frames - 1 - i);
        // With a fade of 0 this is never true, so the division below cannot be by zero.
        if (fromEdge < fade) {
            sample *= static_cast<float>(fromEdge) / static_cast<float>(fade);
        }
        samples.push_back(sample);
    }
    return AudioClip::Create(std::move(name), options.sampleRate, 1, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioSynth::Melody(std::string name, std::span<const Note> notes,
                                                    const SynthOptions& options) {
    if (!CheckOptions(name, options)) {
        return nullptr;
    }
    if (notes.empty()) {
        Log::Errorf("Sound \"{}\" not made: a melody needs at least one note", name);
        return nullptr;
    }
    double total = 0.0;
    for (const Note& note : notes) {
        if (!(note.seconds > 0.0f)) {
            Log::Errorf("Sound \"{}\" not made: a note of {} s", name, note.seconds);
            return nullptr;
        }
        // Exactly 0 is a rest and skips the check; a negative or NaN pitch goes through it and is
        // refused.
        if (note.frequency != 0.0f && !CheckFrequency(name, note.frequency, options.sampleRate)) {
            return nullptr;
        }
        total += static_cast<double>(note.seconds);
    }
    // An infinite note passes the loop but makes the total infinite, which is refused here.
    if (!CheckSeconds(name, static_cast<float>(total))) {
        return nullptr;
    }
    std::vector<float> samples;
    samples.reserve(FramesFor(static_cast<float>(total), options.sampleRate));
    // Each note ends where the running total says, so rounding never drifts the rhythm.
    double elapsed = 0.0;
    std::size_t written = 0;
    for (const Note& note : notes) {
        elapsed += static_cast<double>(note.seconds);
        // Four notes of 0.125 s at 44100 Hz (5512.5 frames each) end at 5513, 11025, 16538 and
        // 22050, so they get 5513, 5512, 5513 and 5512 frames. Rounded one by one they would end
        // two frames late.
        const std::size_t end = static_cast<std::size_t>(
            std::llround(elapsed * static_cast<double>(options.sampleRate)));
        AppendNote(samples, note.frequency, end - written, options);
        written = end;
    }
    return AudioClip::Create(std::move(name), options.sampleRate, 1, std::move(samples));
}

// Twelve notes double the pitch: 81 gives 880 Hz, 57 gives 220 Hz. The number is not limited, and
// at 44100 Hz Tone refuses the result from note 137 up.
float AudioSynth::MidiNoteFrequency(int note) {
    return static_cast<float>(440.0 * std::pow(2.0, static_cast<double>(note - 69) / 12.0));
}

}  // namespace engine
