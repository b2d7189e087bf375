/*
 * Plays the game's effects through the engine's SoundLibrary, scaled by a volume that depends on
 * whether a match is on. Building the service fills the library if needed and subscribes to
 * control taps, and a tap then goes through Play like other effects. Play and PlayAt are static:
 * they look the service up themselves and stay silent until Install has made it.
 */
#include "game/art/GameSound.h"

#include "game/art/SoundBank.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/media/SoundLibrary.h"
#include "platform/engine/ui/ControlTaps.h"
#include "platform/shooter/MatchManager.h"
#include "platform/shooter/SoundSettings.h"

namespace game {
namespace {

constexpr float kClickVolume = 0.8f;

}  // namespace

GameSound::GameSound(engine::Engine& engine) : engine_(engine) {
    engine::SoundLibrary& library = engine.Service<engine::SoundLibrary>();
    // The click stands for the whole bank: once it is known, registering is skipped.
    if (!library.Has(sounds::Click)) {
        SoundBank::RegisterAll(library);
    }
    engine.Service<engine::ControlTaps>().Tapped.Add(this, &GameSound::OnTapped);
}

GameSound::~GameSound() {
    if (auto* taps = engine_.FindService<engine::ControlTaps>()) {
        taps->Tapped.Remove(this, &GameSound::OnTapped);
    }
}

void GameSound::Install(engine::Engine& engine) {
    engine.Service<GameSound>();
}

const shooter::MatchManager* GameSound::Match() {
    shooter::MatchManager* match = match_.Get();
    // A kept match that is gone, no longer taking part or inactive is looked up again. A null
    // result is stored too, so without a match each call searches.
    if (match == nullptr || !match->TakesPart() || !match->GetSceneObject().ActiveInHierarchy()) {
        match = engine_.FindObjectOfType<shooter::MatchManager>();
        match_ = match;
    }
    return match;
}

float GameSound::EffectVolume(engine::Engine& engine) {
    GameSound* sound = engine.FindService<GameSound>();
    const bool inMatch = sound != nullptr
                             ? sound->Match() != nullptr
                             : engine.FindObjectOfType<shooter::MatchManager>() != nullptr;
    if (inMatch) {
        return 1.0f;
    }
    const auto& settings = engine.Service<shooter::SoundSettings>();
    return settings.Audio() ? settings.Volume() : 0.0f;
}

void GameSound::Play(engine::Engine& engine, std::string_view name, float volume) {
    if (engine.FindService<GameSound>() == nullptr) {
        return;
    }
    // With Volume at 0.5 in the menus, a click plays at 0.8 * 0.5 = 0.4; in a match it stays at
    // 0.8.
    engine.Service<engine::SoundLibrary>().Play(name, volume * EffectVolume(engine));
}

void GameSound::PlayAt(engine::Engine& engine, std::string_view name, engine::Vector3 position,
                       float volume) {
    if (engine.FindService<GameSound>() == nullptr) {
        return;
    }
    engine.Service<engine::SoundLibrary>().PlayAt(name, position, volume * EffectVolume(engine));
}

void GameSound::OnTapped(const engine::Selectable& /*control*/) {
    Play(engine_, sounds::Click, kClickVolume);
}

}  // namespace game
