/*
 * Loads the stored settings into the panel's controls and writes each change back. OnStart finds
 * the music player and sets the controls without notifying their listeners; after that each
 * handler reads its own control and stores the value. Sound changes go to the shooter's settings
 * and, when it was found, to the music player. The controls are optional: a missing one is
 * skipped.
 */
#include "game/menus/SettingScript.h"

#include <string>

#include "game/state/PrefKeys.h"
#include "platform/engine/app/GraphicsQuality.h"
#include "platform/engine/core/Checked.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/SoundSettings.h"

namespace game {
namespace {

// Shared by OnStart and CycleQuality, so the caption has the same form in both; a panel without
// the label is allowed.
void ShowQuality(engine::Text* label, engine::GraphicsQuality::Level level) {
    if (label != nullptr) {
        label->SetText(engine::Format("GRAPHICS: {}", engine::GraphicsQuality::Name(level)));
    }
}

}  // namespace

void SettingScript::OnStart() {
    if (engine::SceneObject* music = GetEngine().FindWithTag(shooter::contract::tags::Music)) {
        audioManager = music->GetComponent<game::AudioManager>();
    }
    // Without the music player the panel still stores the settings; the music does not follow.
    engine::Checked::Get(*this, "audioManager", audioManager);
    // Showing the stored settings changes none of them.
    const auto& sound = GetEngine().Service<shooter::SoundSettings>();
    if (engine::Slider* volume = slider.Get()) {
        volume->SetValueWithoutNotify(sound.Volume());
    }
    if (engine::Toggle* on = SoundOption.Get()) {
        on->SetIsOnWithoutNotify(sound.Audio());
    }
    if (engine::Toggle* autoFire = AutoFireOption.Get()) {
        // Switches are stored as 1 or 0, and only a stored 1 shows as on.
        autoFire->SetIsOnWithoutNotify(Prefs().GetInt(PrefKeys::AutoFire) == 1);
    }
    // The caption takes the level in effect from the quality service, not the stored name.
    ShowQuality(QualityLabel.Get(), GetEngine().Service<engine::GraphicsQuality>().Current());
    if (engine::Toggle* performance = PerformanceOption.Get()) {
        performance->SetIsOnWithoutNotify(Prefs().GetInt(PrefKeys::ShowPerformance) == 1);
    }
    if (engine::Slider* look = LookSlider.Get()) {
        // Until a look pace has been stored, the slider shows 1.0.
        look->SetValueWithoutNotify(Prefs().GetFloat(PrefKeys::LookSensitivity, 1.0f));
    }
    if (engine::Toggle* invert = InvertLookOption.Get()) {
        invert->SetIsOnWithoutNotify(Prefs().GetInt(PrefKeys::InvertLook) == 1);
    }
}

void SettingScript::MusicEnableDisable() {
    const engine::Toggle* on = SoundOption.Get();
    if (on == nullptr) {
        return;
    }
    auto& sound = GetEngine().Service<shooter::SoundSettings>();
    game::AudioManager* music = audioManager.Get();
    if (on->IsOn()) {
        sound.SetAudio(true);
        const engine::Slider* volume = slider.Get();
        if (music != nullptr) {
            // Switching off sets the player's volume to 0 but doesn't move the slider, so
            // switching on takes the level from there, or full volume if the panel has no slider.
            music->PlayMusic(volume != nullptr ? volume->Value() : 1.0f);
        }
    } else {
        sound.SetAudio(false);
        if (music != nullptr) {
            music->SetVolume(0.0f);
        }
    }
}

void SettingScript::SetVolume() {
    const engine::Slider* volume = slider.Get();
    if (volume == nullptr) {
        return;
    }
    // Stored before the player is looked at, so the framework's volume changes even when no music
    // player was found.
    GetEngine().Service<shooter::SoundSettings>().SetVolume(volume->Value());
    if (game::AudioManager* music = audioManager.Get()) {
        music->SetVolume(volume->Value());
    }
}

void SettingScript::SetAutoFire() {
    if (const engine::Toggle* autoFire = AutoFireOption.Get()) {
        // Written as 1 or 0 to match the == 1 test in OnStart; the other two stored switches below
        // do the same.
        Prefs().SetInt(PrefKeys::AutoFire, autoFire->IsOn() ? 1 : 0);
    }
}

void SettingScript::SetLookSensitivity() {
    if (const engine::Slider* look = LookSlider.Get()) {
        // The slider's value is stored unscaled, so the slider's own range sets the limits of the
        // look pace.
        Prefs().SetFloat(PrefKeys::LookSensitivity, look->Value());
    }
}

void SettingScript::SetInvertLook() {
    if (const engine::Toggle* invert = InvertLookOption.Get()) {
        Prefs().SetInt(PrefKeys::InvertLook, invert->IsOn() ? 1 : 0);
    }
}

// Only stores the choice; the overlay itself is not touched from here.
void SettingScript::SetShowPerformance() {
    if (const engine::Toggle* performance = PerformanceOption.Get()) {
        Prefs().SetInt(PrefKeys::ShowPerformance, performance->IsOn() ? 1 : 0);
    }
}

void SettingScript::CycleQuality() {
    auto& quality = GetEngine().Service<engine::GraphicsQuality>();
    // The remainder wraps the last level to the first: 0 gives 1, 1 gives 2, and 2 gives 3 % 3 =
    // 0. This relies on exactly three levels numbered from 0, so adding one means changing the 3.
    const auto next = static_cast<engine::GraphicsQuality::Level>((static_cast<int>(quality.Current()) + 1) % 3);
    quality.Set(next);
    // Stored as the name rather than the number, so the saved text doesn't depend on how the
    // levels are numbered.
    Prefs().SetString(PrefKeys::GraphicsQuality, std::string(engine::GraphicsQuality::Name(next)));
    ShowQuality(QualityLabel.Get(), next);
}

}  // namespace game
