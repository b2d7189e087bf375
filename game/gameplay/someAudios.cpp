/*
 * Holds three separate components that share no state. One plays random clips on a self-renewing
 * timer: each timed call plays a clip and books the next, until a quiet scene ends the chain. One
 * reads gun ownership from the preferences to show or hide buttons, and passes a press on to the
 * local player's weapon manager. The last hands the main camera to a canvas at start.
 */
#include "game/gameplay/someAudios.h"

#include "game/state/PrefKeys.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/WeaponManager.h"

namespace game {

void someAudios::OnStart() {
    AudioSource = GetComponent<engine::AudioSource>();
    // The delayed call finds the method by this name, so it is exposed before the first call is
    // scheduled.
    Expose("PlayARandom", &someAudios::PlayARandom);
    ScheduleNext();
}

void someAudios::ScheduleNext() {
    CallLater("PlayARandom", GetRandom().Range(kMinDelay, kMaxDelay));
}

void someAudios::PlayARandom() {
    const int scene = GetEngine().Scenes().ActiveScene().BuildIndex();
    if (scene >= kFirstQuietScene && scene <= kLastQuietScene) {
        // Returning ahead of ScheduleNext books no further call, which is what ends the sounds;
        // scenes 10 and 14 themselves count as quiet.
        return;
    }
    engine::AudioSource* source = engine::Checked::Get(*this, "AudioSource", AudioSource);
    // With no clips the pick is 0, which the checked lookup turns into a null clip; the timer
    // still goes on.
    const int pick = audioClips.empty() ? 0 : GetRandom().Range(0, static_cast<int>(audioClips.size()));
    const auto* clip = engine::Checked::At(*this, "audioClips", audioClips, pick);
    if (source != nullptr && clip != nullptr) {
        source->SetClip(*clip);
        source->Play();
    }
    ScheduleNext();
}

void GameplayGunsActiveScript::OnStart() {
    for (std::size_t i = 0; i < GunsPanel.size(); ++i) {
        if (engine::SceneObject* button = GunsPanel[i].Get()) {
            button->SetActive(Prefs().GetInt(PrefKeys::Gun(static_cast<int>(i))) == 1);
        }
    }
}

void GameplayGunsActiveScript::SwitchWeapon(int WeaponId) {
    auto* match = GetEngine().FindObjectOfType<shooter::MatchManager>();
    if (match == nullptr) {
        return;
    }
    if (engine::SceneObject* player = match->LocalPlayer().Get()) {
        if (auto* weapons = player->GetComponent<shooter::WeaponManager>()) {
            weapons->SwitchWeapon(WeaponId);
        }
    }
}

void GetMainCamera::OnStart() {
    Canvas = GetComponent<engine::Canvas>();
    engine::Canvas* canvas = engine::Checked::Get(*this, "Canvas", Canvas);
    engine::SceneObject* camera = GetEngine().FindWithTag(shooter::contract::tags::MainCamera);
    if (canvas == nullptr || camera == nullptr) {
        return;  // no camera yet: the canvas keeps its scene setting
    }
    if (camera->GetComponent<engine::render::Camera>() != nullptr) {
        canvas->SetRenderCamera(*camera);
    }
}

}  // namespace game
