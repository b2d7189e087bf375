/*
 * Keeps no copy of either setting: the getters and setters go straight to the preference store, so
 * a change is seen by the next read. The setters leave the listener alone; ApplyTo, or Apply for
 * the engine's own listener, carries the stored values over to it.
 */
#include "platform/shooter/SoundSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/media/AudioListener.h"

namespace shooter {

SoundSettings::SoundSettings(engine::Engine& engine) : engine_(engine) {}

float SoundSettings::Volume() const {
    // A store edited by hand may hold anything; the listener only ever gets 0..1.
    const float stored = engine_.Prefs().GetFloat(kVolumeKey, kDefaultVolume);
    // NaN fails both of clamp's comparisons and would come out unchanged, hence its own test: 1.7
    // gives 1, -0.2 gives 0, NaN the default.
    return std::isnan(stored) ? kDefaultVolume : std::clamp(stored, 0.0f, 1.0f);
}

void SoundSettings::SetVolume(float volume) {
    if (std::isnan(volume)) {
        engine::Log::Warning("SoundSettings: Volume refused, not a number");
        return;
    }
    engine_.Prefs().SetFloat(kVolumeKey, std::clamp(volume, 0.0f, 1.0f));
}

bool SoundSettings::Audio() const {
    return engine_.Prefs().GetInt(kAudioKey, kDefaultAudio ? 1 : 0) != 0;
}

void SoundSettings::SetAudio(bool on) {
    engine_.Prefs().SetInt(kAudioKey, on ? 1 : 0);
}

void SoundSettings::ApplyTo(engine::AudioListener& listener) const {
    listener.SetVolume(Volume());
    listener.SetPaused(!Audio());
}

void SoundSettings::Apply() const {
    ApplyTo(engine_.Service<engine::AudioListener>());
}

}  // namespace shooter
