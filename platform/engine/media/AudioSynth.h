#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/media/AudioClip.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Sawtooth };

// One note of a melody: a pitch in hertz (0 for a rest) held for a number of seconds.
struct Note {
    float frequency = 0.0f;
    float seconds = 0.0f;
};

struct SynthOptions {
    Waveform waveform = Waveform::Sine;
    // Peak level, 0 to 1.
    float amplitude = 0.5f;
    int sampleRate = 44100;
    // Linear fade in and out of every note, so notes start and end without a click; never
    // more than half a note.
    float fadeSeconds = 0.005f;
};

// Makes the game's sounds in code: tones, noise bursts and short melodies, all mono. The
// same arguments always give the same samples, so a clip is as reproducible as a headless
// run. Bad arguments give an empty clip and one log line naming the clip.
class AudioSynth {
public:
    // Longest clip we make, so a typo in a duration cannot eat the phone's memory.
    static constexpr float kMaxSeconds = 600.0f;

    // A steady pitch; the frequency must be above 0 and below half the sample rate.
    static std::shared_ptr<const AudioClip> Tone(std::string name, float frequency, float seconds,
                                                 const SynthOptions& options = {});
    // White noise from a seed (rain, wind, a gunshot's crack).
    static std::shared_ptr<const AudioClip> Noise(std::string name, float seconds,
                                                  std::uint64_t seed,
                                                  const SynthOptions& options = {});
    // The notes one after the other.
    static std::shared_ptr<const AudioClip> Melody(std::string name, std::span<const Note> notes,
                                                   const SynthOptions& options = {});

    // The pitch of a MIDI note number in equal temperament: 69 is the A at 440 Hz, 60 the
    // middle C.
    static float MidiNoteFrequency(int note);
};

}  // namespace engine
