/*
 * Keeps each arena's ambient clips and the beacon's glowing material, made on first use and shared
 * from then on.
 */
#include "game/art/DressingArt.h"

#include <array>
#include <string>

#include "game/art/SoundBank.h"

namespace game {
namespace {

using Clips = std::vector<std::shared_ptr<const engine::AudioClip>>;

constexpr int kArenas = 5;

// The sounds themselves are the sound bank's, with every other sound of the game.
Clips MakeClips(int arena) {
    return SoundBank::Ambience(arena);
}

}  // namespace

const Clips& DressingArt::AmbientClips(int arena) {
    // The first call makes the clips of all five arenas, whichever was asked for.
    static const std::array<Clips, kArenas> clips = [] {
        std::array<Clips, kArenas> made;
        for (int a = 0; a < kArenas; ++a) {
            made[static_cast<std::size_t>(a)] = MakeClips(a);
        }
        return made;
    }();
    // Adding kArenas before the second remainder brings negatives into range: -1 gives 4, and 7
    // gives 2.
    return clips[static_cast<std::size_t>(((arena % kArenas) + kArenas) % kArenas)];
}

engine::render::MaterialPtr DressingArt::BeaconLight() {
    static const engine::render::MaterialPtr light = engine::render::Material::Make(
        {.name = "Beacon Light", .color = {1.0f, 0.25f, 0.12f, 1.0f}, .lit = false, .emission = 1.0f});
    return light;
}

}  // namespace game
