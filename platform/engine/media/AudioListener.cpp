/*
 * Keeps the registered sources and the one-shot sounds, and moves the clocks of both on once a
 * frame in OnInput. PlayOneShot adds sounds, which OnInput drops when their time reaches the
 * clip's length. Voices builds a fresh snapshot for a mixer and applies the global volume and
 * pause only there, so the stored volumes stay as they were set.
 */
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
        // While the listener is paused, voices are still listed, at volume 0, so a mixer can keep
        // their place.
        voices.push_back(AudioVoice{ref, source->Clip(), source->PlaybackTime(), source->loop,
                                    paused_ ? 0.0f : source->Volume() * volume_});
    }
    for (const OneShot& shot : oneShots_) {
        voices.push_back(AudioVoice{{}, shot.clip, shot.time, false,
                                    paused_ ? 0.0f : shot.volume * volume_, shot.id});
    }
    return voices;
}

void AudioListener::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume) {
    // The negated comparison also catches NaN, as well as the 0 that VolumeAt returns for a sound
    // too far away.
    if (!clip || clip->Frames() == 0 || !(volume > 0.0f)) {
        return;
    }
    volume = std::min(volume, 1.0f);
    if (oneShots_.size() >= kMaxOneShots) {
        // min_element returns the first of equals and the list is in starting order, so the oldest
        // gives way. If the quietest is at 0.2, a new sound at 0.1 is dropped, while one at 0.2
        // replaces it.
        const auto quietest = std::min_element(
            oneShots_.begin(), oneShots_.end(),
            [](const OneShot& a, const OneShot& b) { return a.volume < b.volume; });
        if (volume < quietest->volume) {
            return;
        }
        oneShots_.erase(quietest);
    }
    // Numbers start at 1, which leaves 0 to mark a voice that comes from a source.
    oneShots_.push_back(OneShot{nextOneShot_++, std::move(clip), volume, 0.0,
                                engine_.GetTime().FrameCount()});
}

void AudioListener::PlayOneShotAt(std::shared_ptr<const AudioClip> clip, Vector3 position,
                                  float volume) {
    PlayOneShot(std::move(clip), VolumeAt(position, volume));
}

float AudioListener::VolumeAt(Vector3 position, float volume) const {
    const SceneObject* ears = ears_.Get();
    if (ears == nullptr) {
        return volume;
    }
    const float distance = Vector3::Distance(ears->GetTransform().Position(), position);
    // A NaN distance fails the comparison and is silent as well.
    if (!(distance < kSilentDistance)) {
        return 0.0f;
    }
    // At 8 m a volume of 1 becomes 1 * 4 / 8 = 0.5. The near case also keeps a distance of 0 out
    // of the division.
    return distance <= kFullVolumeDistance ? volume : volume * kFullVolumeDistance / distance;
}

void AudioListener::Register(AudioSource& source) {
    const Ref<AudioSource> ref(source);
    // A source listed twice would advance twice a frame and appear as two voices.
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
    // Empty references were erased above, before the pause test, so each one can be dereferenced
    // here.
    for (const Ref<AudioSource>& ref : sources_) {
        ref->Advance(seconds, time.FrameCount());
    }
    for (OneShot& shot : oneShots_) {
        // The frame's delta covers time before the sound began, so its starting frame is skipped.
        if (shot.startFrame != time.FrameCount()) {
            shot.time += seconds;
        }
    }
    std::erase_if(oneShots_,
                  [](const OneShot& shot) { return shot.time >= shot.clip->Length(); });
}

}  // namespace engine
