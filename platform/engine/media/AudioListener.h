#pragma once

#include <memory>
#include <vector>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/media/AudioClip.h"

namespace engine {

class AudioSource;
class Engine;

// What a mixer needs of one playing source.
struct AudioVoice {
    Ref<AudioSource> source{};
    std::shared_ptr<const AudioClip> clip{};
    // Seconds from the beginning of the clip.
    double time = 0.0;
    bool loop = false;
    // The source's volume times the global volume; 0 while the listener is paused.
    float volume = 0.0f;
};

// The ears of the game: the global volume and pause over every audio source, and the list
// of sources a mixer plays. Reach it with engine.Service<AudioListener>().
//
// The pause holds every source where it is (their playback times stand still and they still
// count as playing); the game's sound setting switches it. Each frame, before the updates,
// it moves the playing sources on by the real time since the previous frame.
class AudioListener final : public EngineSystem {
public:
    explicit AudioListener(Engine& engine);

    // 0 to 1, clamped; a value that is not a number is refused with one log line.
    float Volume() const { return volume_; }
    void SetVolume(float volume);

    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    // The playing sources, in the order they were enabled.
    std::vector<AudioVoice> Voices() const;

    // AudioSource side: sources take part while they are enabled on active objects.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

    void OnInput() override;

private:
    Engine& engine_;
    float volume_ = 1.0f;
    bool paused_ = false;
    std::vector<Ref<AudioSource>> sources_;
};

}  // namespace engine
