#pragma once

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/media/AudioSource.h"

namespace game {

// The music player, on the object tagged "Music": one per run, kept across scene loads (a copy
// that a later load brings in removes itself). It plays the menu music in the boot, main menu
// and level loading scenes and pauses it in the gun shop, the level scenes and scene 4.
class AudioManager final : public engine::Component {
public:
    // This object's source, taken when it starts; it holds the music clip.
    engine::Ref<engine::AudioSource> audioSource;

    void OnWake() override;
    void OnStart() override;
    void OnLateUpdate() override;

    // Sets the music's volume and stores it as "Volume".
    void SetVolume(float volume);
    // Starts the music again from the beginning at `volume`, stored.
    void PlayMusic(float volume);
    void StopMusic();

    // Whether the music plays in the scene of that build index.
    static bool PlaysIn(int buildIndex);
};

}  // namespace game
