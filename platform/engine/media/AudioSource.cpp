/*
 * Holds a playback clock and two flags, playing and paused, while AudioListener drives the clock
 * through Advance. OnEnable registers the source for that and OnDisable takes it out again. Play
 * and UnPause note the current frame, which Advance then skips, so time from before the start is
 * not counted. Stop is the common reset for a new clip, for disabling and for the end of a clip
 * that does not loop.
 */
#include "platform/engine/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/media/AudioListener.h"

namespace engine {

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Compares pointers, so an identical sound held in another object counts as a different clip.
    if (clip == clip_) {
        return;
    }
    // Rewinds first, so a time measured in the old clip is not carried into the new one.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) {
        Log::Warningf("AudioSource on \"{}\": volume {} refused, it is not a number", Name(),
                      volume);
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warningf("AudioSource on \"{}\" has no clip to play", Name());
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warningf("AudioSource on \"{}\" cannot play: it is disabled or its object inactive",
                      Name());
        return;
    }
    // A paused source does not count as playing, so it keeps its time and resumes. A time at the
    // clip's end goes back to 0.
    if (IsPlaying() || time_ >= clip_->Length()) {
        time_ = 0.0;
    }
    playing_ = true;
    paused_ = false;
    startFrame_ = GetTime().FrameCount();
}

void AudioSource::Pause() {
    if (playing_) {
        paused_ = true;
    }
}

void AudioSource::UnPause() {
    if (!IsPaused()) {
        return;
    }
    paused_ = false;
    startFrame_ = GetTime().FrameCount();
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
}

void AudioSource::SetPlaybackTime(double seconds) {
    if (std::isnan(seconds)) {
        Log::Warningf("AudioSource on \"{}\": playback time {} refused, it is not a number", Name(),
                      seconds);
        return;
    }
    time_ = clip_ ? std::clamp(seconds, 0.0, clip_->Length()) : 0.0;
}

std::size_t AudioSource::PlaybackFrame() const {
    if (!clip_ || clip_->Frames() == 0) {
        return 0;
    }
    const auto frame =
        static_cast<std::size_t>(std::floor(time_ * static_cast<double>(clip_->SampleRate())));
    // At the end of a one-second clip at 44100 Hz the product is 44100, one past the last frame,
    // so it is held at 44099.
    return std::min(frame, clip_->Frames() - 1);
}

void AudioSource::OnEnable() {
    GetEngine().Service<AudioListener>().Register(*this);
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    // A sound on a panel that closes stops with it; it does not resume when the panel opens.
    Stop();
    // FindService: at shutdown the listener may never have been made, and this is no reason
    // to make it.
    if (auto* listener = GetEngine().FindService<AudioListener>()) {
        listener->Unregister(*this);
    }
}

void AudioSource::Advance(double seconds, std::uint64_t frame) {
    if (!IsPlaying() || frame == startFrame_ || !clip_) {
        return;
    }
    const double length = clip_->Length();
    time_ += seconds;
    if (time_ < length) {
        return;
    }
    // The length test keeps an empty clip out of fmod, where dividing by 0 gives NaN; such a clip
    // stops instead.
    if (loop && length > 0.0) {
        // Keeps the overshoot: in a 2 s clip, 1.9 s plus 0.2 s goes on from 0.1 s. A delta longer
        // than several loops wraps correctly too.
        time_ = std::fmod(time_, length);
        return;
    }
    Stop();
}

}  // namespace engine
