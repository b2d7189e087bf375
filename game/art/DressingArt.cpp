#include "game/art/DressingArt.h"

#include <array>
#include <mutex>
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
    // Each arena's sounds are made when a level of that arena is first dressed, not all five
    // arenas' at once.
    static std::array<std::once_flag, kArenas> making;
    static std::array<Clips, kArenas> clips;
    const auto which = static_cast<std::size_t>(((arena % kArenas) + kArenas) % kArenas);
    std::call_once(making[which], [which] { clips[which] = MakeClips(static_cast<int>(which)); });
    return clips[which];
}

engine::render::MaterialPtr DressingArt::BeaconLight() {
    static const engine::render::MaterialPtr light = engine::render::Material::Make(
        {.name = "Beacon Light", .color = {1.0f, 0.25f, 0.12f, 1.0f}, .lit = false, .emission = 1.0f});
    return light;
}

}  // namespace game
