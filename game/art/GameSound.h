#pragma once

#include <string_view>

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Object.h"

namespace engine {
class Engine;
class Selectable;
}  // namespace engine

namespace shooter {
class MatchManager;
}

namespace game {

// How the game plays its effects. Install it once per engine (SetUpGame does): every sound of
// the SoundBank becomes known to the engine's SoundLibrary, and every tap on a control clicks.
//
// Volumes follow the sound settings everywhere. In a level the framework's settings already
// govern the whole output (its match applies them to the audio listener), so effects play at
// their own level there; in the menus the listener is the music player's, so effects take the
// framework's "Audio" (off: silent) and "Volume" themselves.
class GameSound final : public engine::EngineSystem {
public:
    explicit GameSound(engine::Engine& engine);
    ~GameSound() override;
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;

    // Makes the service (once), which registers the sounds and listens for taps.
    static void Install(engine::Engine& engine);

    // 0 to 1: what an effect's own volume is multiplied by now.
    static float EffectVolume(engine::Engine& engine);
    // The named sound once, at `volume` times the effect volume; nothing before Install.
    static void Play(engine::Engine& engine, std::string_view name, float volume = 1.0f);
    // The same, placed in the world: quieter further from the player.
    static void PlayAt(engine::Engine& engine, std::string_view name, engine::Vector3 position,
                       float volume = 1.0f);

private:
    void OnTapped(const engine::Selectable& control);

    // The level's match, kept while it takes part: a fight plays sounds at every shot and
    // hit, and each looked it up in every scene.
    const shooter::MatchManager* Match();

    engine::Engine& engine_;
    engine::Ref<shooter::MatchManager> match_;
};

}  // namespace game
