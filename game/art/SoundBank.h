#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/media/AudioClip.h"

namespace engine {
class SoundLibrary;
}

namespace game {

// Names of the game's own sounds in the engine's SoundLibrary (the framework's guns, steps
// and impacts are named in shooter::contract::sounds).
namespace sounds {
inline constexpr std::string_view Click = "UI.Click";
inline constexpr std::string_view CoinTick = "UI.CoinTick";
inline constexpr std::string_view CoinsCounted = "UI.CoinsCounted";
inline constexpr std::string_view WinSting = "Sting.Win";
inline constexpr std::string_view LossSting = "Sting.Loss";
// Roars when a creature is provoked, cries when it dies: a few of each, so a herd does not
// sound like one animal copied.
inline constexpr std::string_view Roars[] = {"Creature.Roar.Big", "Creature.Roar.Mid",
                                             "Creature.Roar.Small"};
inline constexpr std::string_view DeathCries[] = {"Creature.Death.Low", "Creature.Death.High"};
}  // namespace sounds

// Every sound of the game, made in code: the menu music, the guns of each class, reload and
// empty click, steps, impacts, creatures, the interface's click and coin ticks, the win and
// loss stings and the arenas' ambience. All are mono at SoundShaping::kSampleRate, peak below
// full scale, and made once per run, the first time they are asked for.
class SoundBank {
public:
    SoundBank() = delete;

    // Registers every sound by name (game and framework names), to be made on first use.
    static void RegisterAll(engine::SoundLibrary& library);

    // The menu's music: eight bars in A minor that loop without a seam (notes that ring past
    // the end come round into the beginning). Named "MenuMusic".
    static std::shared_ptr<const engine::AudioClip> MenuMusic();
    // The sounds arena `arena` (0 to 4, others wrap) plays at random under the fight: birds,
    // insects, leaves and a far roar in the jungle, wind and a hawk over the plain, wind,
    // falling stones and a roar in the canyon, wind, an owl and insects in the ruins, the
    // bunkers' generator hum and wind.
    static std::vector<std::shared_ptr<const engine::AudioClip>> Ambience(int arena);

    // Any registered sound by name (nullptr for an unknown one), made here if not yet; a sound
    // being made ahead is waited for, not made twice. Any thread may ask.
    static std::shared_ptr<const engine::AudioClip> Make(std::string_view name);
    // Starts making the named sounds on a worker thread, for a screen to come: the menu's music
    // while the boot screen shows. Its samples are the same as if made when asked for; what
    // asks first for one still being made waits for it. Where no thread can be started the
    // sounds are made here and now. The worker touches no engine state.
    static void MakeAhead(std::vector<std::string_view> names);
    // Every name RegisterAll registers.
    static std::vector<std::string_view> Names();
    // The named sound made afresh and not kept: what its first use costs (the benchmark).
    static std::shared_ptr<const engine::AudioClip> MakeAfresh(std::string_view name);
};

}  // namespace game
