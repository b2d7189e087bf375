#pragma once

#include <string_view>

#include "platform/engine/core/EngineSystem.h"

namespace engine {
class AudioListener;
class Engine;
}  // namespace engine

namespace shooter {

// The framework's runtime sound settings "Volume" (overall volume, 0 to 1) and "Audio"
// (sound on). Each change is saved at once in the preference store under the framework's
// own keys, which share no name with the game's keys, and a level applies both to the audio
// listener when it is set up. Reach it with engine.Service<shooter::SoundSettings>().
class SoundSettings final : public engine::EngineSystem {
public:
    static constexpr std::string_view kVolumeKey = "ShooterSettings.Volume";
    static constexpr std::string_view kAudioKey = "ShooterSettings.Audio";
    static constexpr float kDefaultVolume = 1.0f;
    static constexpr bool kDefaultAudio = true;

    explicit SoundSettings(engine::Engine& engine);

    float Volume() const;
    // Clamped to 0..1; a value that is not a number is refused with one log line.
    void SetVolume(float volume);
    bool Audio() const;
    void SetAudio(bool on);

    // The volume becomes the listener's; sound off pauses all output.
    void ApplyTo(engine::AudioListener& listener) const;
    void Apply() const;

private:
    engine::Engine& engine_;
};

}  // namespace shooter
