#pragma once

#include "game/menus/AudioManager.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

namespace game {

// The settings panel: sound on or off, the music volume and automatic fire, and the switch
// for the level's performance overlay. Sound lives in two places: the game's "Volume" (the
// music player's) and the shooter framework's own "Volume" and "Audio", which govern all
// sound in a level; the panel writes both.
class SettingScript final : public engine::Component {
public:
    // Editor fields.
    engine::Ref<engine::Toggle> SoundOption;
    engine::Ref<engine::Toggle> AutoFireOption;
    engine::Ref<engine::Slider> slider;  // 0 to 1
    // Shows the frame rate and render figures over a level; stored as "ShowPerformance".
    engine::Ref<engine::Toggle> PerformanceOption;
    // The look in a level: its pace (the slider's value, stored as "LookSensitivity") and its
    // up and down turned round ("InvertLook").
    engine::Ref<engine::Slider> LookSlider;
    engine::Ref<engine::Toggle> InvertLookOption;
    // The graphics quality button's caption ("GRAPHICS: HIGH"); stored as "GraphicsQuality".
    engine::Ref<engine::Text> QualityLabel;
    // The music player, found by its tag "Music" when the panel starts.
    engine::Ref<game::AudioManager> audioManager;

    void OnStart() override;

    void MusicEnableDisable();
    void SetVolume();
    void SetAutoFire();
    void SetShowPerformance();
    void SetLookSensitivity();
    void SetInvertLook();
    // LOW, MEDIUM, HIGH, then LOW again: stored and in effect at once.
    void CycleQuality();
};

}  // namespace game
