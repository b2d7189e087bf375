/*
 * Keeps one music source alive across scene loads and corrects its play state every frame from the
 * active scene's build index, so a scene change needs no call to it. Volume changes go through
 * SetVolume, which updates the source and the stored preference together.
 */
#include "game/menus/AudioManager.h"

#include "game/boot/SceneMap.h"
#include "game/state/FirstStartDefaults.h"
#include "game/state/PrefKeys.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/prefs/PreferenceStore.h"

namespace game {

bool AudioManager::PlaysIn(int buildIndex) {
    // Silent scenes are kFirstLevels alone plus the closed range from kResults to kLastLevels.
    const bool silent = buildIndex == SceneMap::kFirstLevels ||
                        (buildIndex >= SceneMap::kResults && buildIndex <= SceneMap::kLastLevels);
    return !silent;
}

void AudioManager::OnWake() {
    // The player that came first plays on; a copy brought by a later load goes at once.
    if (GetEngine().FindObjectsOfType<AudioManager>(true).size() > 1) {
        Destroy(GetSceneObject());
        return;
    }
    GetSceneObject().KeepAcrossLoads();
}

void AudioManager::OnStart() {
    audioSource = GetComponent<engine::AudioSource>();
    // Defaults have to be in place before the volume is read, since SetVolume writes the value it
    // gets back to the preferences.
    FirstStartDefaults::WriteSoundGroup(Prefs());
    SetVolume(Prefs().GetFloat(PrefKeys::Volume));
}

void AudioManager::OnLateUpdate() {
    engine::AudioSource* source = audioSource.Get();
    if (source == nullptr) {
        return;
    }
    if (!PlaysIn(GetEngine().Scenes().ActiveScene().BuildIndex())) {
        source->Pause();
    } else if (!source->IsPlaying()) {
        // Reached only when the source is not playing, so a running track is left alone.
        source->Play();
    }
}

void AudioManager::SetVolume(float volume) {
    if (engine::AudioSource* source = audioSource.Get()) {
        source->SetVolume(volume);
    }
    Prefs().SetFloat(PrefKeys::Volume, volume);
}

void AudioManager::PlayMusic(float volume) {
    if (engine::AudioSource* source = audioSource.Get()) {
        source->Stop();
        source->Play();
    }
    SetVolume(volume);
}

void AudioManager::StopMusic() {
    if (engine::AudioSource* source = audioSource.Get()) {
        source->Stop();
    }
}

}  // namespace game
