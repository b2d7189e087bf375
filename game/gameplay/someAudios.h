#pragma once

#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/media/AudioClip.h"
#include "platform/engine/media/AudioSource.h"
#include "platform/engine/ui/Canvas.h"

namespace game {

// Ambient sounds: a random clip every 0.5 to 2.5 seconds of game time. The second mode's
// arenas (scenes 10 to 14) are quiet: there the sounds stop for good.
class someAudios final : public engine::Component {
public:
    static constexpr float kMinDelay = 0.5f;
    static constexpr float kMaxDelay = 2.5f;
    static constexpr int kFirstQuietScene = 10;
    static constexpr int kLastQuietScene = 14;

    std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;
    engine::Ref<engine::AudioSource> AudioSource;  // taken at start from this object

    void OnStart() override;
    void PlayARandom();

private:
    void ScheduleNext();
};

// The level's gun buttons: one per gun index, shown for the guns the player owns; each
// switches the local player's weapon to its gun index in the player's list.
class GameplayGunsActiveScript final : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> GunsPanel;

    void OnStart() override;
    void SwitchWeapon(int WeaponId);
};

// Binds the canvas on this object to the main camera, once it is there.
class GetMainCamera final : public engine::Component {
public:
    engine::Ref<engine::Canvas> Canvas;  // taken at start from this object
    void OnStart() override;
};

}  // namespace game
