// Draws the game's icon for the desktop's menus (the Debian package's
// share/icons/hicolor/256x256/apps/dino-shooter.png): the kill counter's creature, in the
// coin's gold, on a rounded tile of the jungle's green. Made at build time, like all the
// game's art.
//   dino-icon OUTPUT.png
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "game/art/InterfacePictures.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/host/Screenshot.h"
#include "platform/engine/render/PictureLibrary.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: dino-icon OUTPUT.png\n", stderr);
        return 2;
    }
    constexpr int kSize = 256;
    engine::Engine engine;
    game::InterfacePictures::AddTo(engine);
    const auto creature =
        engine.Service<engine::render::PictureLibrary>().Find(game::InterfacePictures::kCreature);
    if (!creature || creature->Width() <= 0) {
        std::fputs("dino-icon: the creature picture is missing\n", stderr);
        return 1;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize * kSize * 4), 0);
    const float radius = 48.0f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The tile: a rounded square, darker towards its foot.
            const float dx = std::max({radius - static_cast<float>(x) - 0.5f, 0.0f,
                                       static_cast<float>(x) + 0.5f - (kSize - radius)});
            const float dy = std::max({radius - static_cast<float>(y) - 0.5f, 0.0f,
                                       static_cast<float>(y) + 0.5f - (kSize - radius)});
            const float outside = std::sqrt(dx * dx + dy * dy) - radius;
            const float tile = std::clamp(0.5f - outside, 0.0f, 1.0f);
            const float shade = 1.0f - 0.35f * static_cast<float>(y) / kSize;
            float r = 38.0f * shade;
            float g = 92.0f * shade;
            float b = 52.0f * shade;
            // The creature, scaled to the middle 80% of the tile, tinted gold.
            const int sx = (x - kSize / 10) * creature->Width() / (kSize * 8 / 10);
            const int sy = (y - kSize / 10) * creature->Height() / (kSize * 8 / 10);
            if (sx >= 0 && sy >= 0 && sx < creature->Width() && sy < creature->Height()) {
                const std::size_t at =
                    (static_cast<std::size_t>(sy) * static_cast<std::size_t>(creature->Width()) +
                     static_cast<std::size_t>(sx)) * 4;
                const float a = static_cast<float>(creature->Pixels()[at + 3]) / 255.0f;
                r += (240.0f - r) * a;
                g += (180.0f - g) * a;
                b += (41.0f - b) * a;
            }
            const std::size_t out = (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
            rgba[out] = static_cast<std::uint8_t>(r);
            rgba[out + 1] = static_cast<std::uint8_t>(g);
            rgba[out + 2] = static_cast<std::uint8_t>(b);
            rgba[out + 3] = static_cast<std::uint8_t>(255.0f * tile);
        }
    }
    if (auto failure = engine::host::WritePng(argv[1], kSize, kSize, rgba)) {
        std::fprintf(stderr, "dino-icon: %s\n", failure->c_str());
        return 1;
    }
    return 0;
}
