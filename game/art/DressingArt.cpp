#include "game/art/DressingArt.h"

#include <array>
#include <string>

#include "platform/engine/media/AudioSynth.h"

namespace game {
namespace {

using engine::AudioSynth;
using engine::Note;
using Clips = std::vector<std::shared_ptr<const engine::AudioClip>>;

constexpr int kArenas = 5;
constexpr float kSoft = 0.12f;

// A bird's call: a few quick high notes with short rests.
std::shared_ptr<const engine::AudioClip> BirdCall(std::string name, std::array<int, 4> notes) {
    std::vector<Note> melody;
    for (const int note : notes) {
        melody.push_back({AudioSynth::MidiNoteFrequency(note), 0.09f});
        melody.push_back({0.0f, 0.05f});
    }
    return AudioSynth::Melody(std::move(name), melody,
                              {.waveform = engine::Waveform::Sine, .amplitude = kSoft});
}

std::shared_ptr<const engine::AudioClip> Wind(std::string name, std::uint64_t seed) {
    return AudioSynth::Noise(std::move(name), 1.6f, seed,
                             {.amplitude = kSoft * 0.6f, .fadeSeconds = 0.5f});
}

Clips MakeClips(int arena) {
    switch (arena) {
        case 0:  // jungle clearing
            return {BirdCall("Ambient Bird 1", {88, 91, 88, 84}),
                    BirdCall("Ambient Bird 2", {93, 93, 96, 91}),
                    AudioSynth::Tone("Ambient Insects", 3400.0f, 0.8f,
                                     {.waveform = engine::Waveform::Square,
                                      .amplitude = kSoft * 0.25f,
                                      .fadeSeconds = 0.2f})};
        case 1:  // dry plain
            return {Wind("Ambient Wind 1", 11), BirdCall("Ambient Hawk", {81, 79, 76, 74})};
        case 2:  // canyon
            return {Wind("Ambient Wind 2", 23),
                    AudioSynth::Noise("Ambient Falling Stones", 0.25f, 37,
                                      {.amplitude = kSoft, .fadeSeconds = 0.05f})};
        case 3:  // ruins
            return {Wind("Ambient Wind 3", 41),
                    AudioSynth::Melody("Ambient Owl",
                                       std::array<Note, 3>{{{AudioSynth::MidiNoteFrequency(64), 0.3f},
                                                            {0.0f, 0.15f},
                                                            {AudioSynth::MidiNoteFrequency(62), 0.45f}}},
                                       {.amplitude = kSoft, .fadeSeconds = 0.05f})};
        default:  // bunkers
            return {AudioSynth::Tone("Ambient Generator Hum", 110.0f, 1.2f,
                                     {.waveform = engine::Waveform::Sawtooth,
                                      .amplitude = kSoft * 0.5f,
                                      .fadeSeconds = 0.3f}),
                    Wind("Ambient Wind 4", 53)};
    }
}

}  // namespace

const Clips& DressingArt::AmbientClips(int arena) {
    static const std::array<Clips, kArenas> clips = [] {
        std::array<Clips, kArenas> made;
        for (int a = 0; a < kArenas; ++a) {
            made[static_cast<std::size_t>(a)] = MakeClips(a);
        }
        return made;
    }();
    return clips[static_cast<std::size_t>(((arena % kArenas) + kArenas) % kArenas)];
}

engine::render::MaterialPtr DressingArt::BeaconLight() {
    static const engine::render::MaterialPtr light = engine::render::Material::Make(
        {.name = "Beacon Light", .color = {1.0f, 0.25f, 0.12f, 1.0f}, .lit = false, .emission = 1.0f});
    return light;
}

}  // namespace game
