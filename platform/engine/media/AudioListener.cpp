#include "platform/engine/media/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/media/AudioSource.h"

namespace engine {

AudioListener::AudioListener(Engine& engine) : engine_(engine) {}

void AudioListener::SetVolume(float volume) {
    if (std::isnan(volume)) {
        Log::Warningf("Global volume {} refused: it is not a number", volume);
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

std::vector<AudioVoice> AudioListener::Voices() const {
    std::vector<AudioVoice> voices;
    for (const Ref<AudioSource>& ref : sources_) {
        const AudioSource* source = ref.Get();
        if (source == nullptr || !source->IsPlaying()) {
            continue;
        }
        voices.push_back(AudioVoice{ref, source->Clip(), source->PlaybackTime(), source->loop,
                                    paused_ ? 0.0f : source->Volume() * volume_});
    }
    return voices;
}

void AudioListener::Register(AudioSource& source) {
    const Ref<AudioSource> ref(source);
    if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) {
        sources_.push_back(ref);
    }
}

void AudioListener::Unregister(AudioSource& source) {
    std::erase(sources_, Ref<AudioSource>(source));
}

void AudioListener::OnInput() {
    // Sources are unregistered in OnDisable, so an empty reference here is only a source
    // freed without one; drop it quietly.
    std::erase_if(sources_, [](const Ref<AudioSource>& ref) { return !ref; });
    if (paused_) {
        return;
    }
    const Time& time = engine_.GetTime();
    const double seconds = static_cast<double>(time.UnscaledDeltaTime());
    for (const Ref<AudioSource>& ref : sources_) {
        ref->Advance(seconds, time.FrameCount());
    }
}

}  // namespace engine
