#include "game/scenes/MenuPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/art/ArenaCardArt.h"
#include "game/art/InterfacePictures.h"
#include "game/content/MenuContent.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/PictureLibrary.h"
#include "platform/engine/render/Texture.h"

namespace game {
namespace {

using engine::Vector2;

constexpr int kSize = 256;
constexpr int kSamples = 4;  // per axis, for smooth edges

// A five-pointed star around the picture's middle, point up, as ten corners.
std::array<Vector2, 10> Star(float outer, float inner) {
    std::array<Vector2, 10> corners{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const float radius = i % 2 == 0 ? outer : inner;
        const float angle = engine::kPi / 2.0f + static_cast<float>(i) * engine::kPi / 5.0f;
        corners[i] = {kSize / 2.0f + radius * std::cos(angle),
                      kSize / 2.0f + 8.0f + radius * std::sin(angle)};
    }
    return corners;
}

// Where a row of samples at height `y` crosses the polygon's edges: a sample of that row is
// inside when an odd number of the crossings lie to its right (the even-odd rule, each edge
// taken as reaching up to but not including its upper corner).
void Crossings(const std::array<Vector2, 10>& polygon, float y, std::vector<float>& out) {
    out.clear();
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[j];
        if ((a.y > y) != (b.y > y)) {
            out.push_back((b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x);
        }
    }
}

bool Inside(const std::vector<float>& crossings, float x) {
    bool inside = false;
    for (const float crossing : crossings) {
        if (x < crossing) {
            inside = !inside;
        }
    }
    return inside;
}

// White where the shape is (the image's colour tints it), clear elsewhere; `hole` cut out.
// Each row of samples finds its crossings once, so each sample is a few comparisons.
std::shared_ptr<engine::render::Texture> Draw(const std::array<Vector2, 10>& shape,
                                              const std::array<Vector2, 10>* hole) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize * kSize * 4), 255);
    std::vector<float> shapeCrossings;
    std::vector<float> holeCrossings;
    std::vector<int> covered(static_cast<std::size_t>(kSize));
    for (int y = 0; y < kSize; ++y) {
        std::fill(covered.begin(), covered.end(), 0);
        for (int sy = 0; sy < kSamples; ++sy) {
            // Top row first: picture y runs downwards, the star's upwards.
            const float py = static_cast<float>(kSize - 1 - y) + (static_cast<float>(sy) + 0.5f) / kSamples;
            Crossings(shape, py, shapeCrossings);
            if (shapeCrossings.empty()) {
                continue;
            }
            if (hole != nullptr) {
                Crossings(*hole, py, holeCrossings);
            }
            for (int x = 0; x < kSize; ++x) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples;
                    if (Inside(shapeCrossings, px) && (hole == nullptr || !Inside(holeCrossings, px))) {
                        ++covered[static_cast<std::size_t>(x)];
                    }
                }
            }
        }
        for (int x = 0; x < kSize; ++x) {
            rgba[static_cast<std::size_t>((y * kSize + x) * 4 + 3)] =
                static_cast<std::uint8_t>(covered[static_cast<std::size_t>(x)] * 255 / (kSamples * kSamples));
        }
    }
    return std::make_shared<engine::render::Texture>(kSize, kSize, std::move(rgba));
}

}  // namespace

void MenuPictures::AddTo(engine::Engine& engine) {
    InterfacePictures::AddTo(engine);
    auto& pictures = engine.Service<engine::render::PictureLibrary>();
    if (pictures.Has(MenuContent::kStarFilled) && pictures.Has(MenuContent::kStarEmpty)) {
        return;
    }
    // Each drawn when a screen first shows it.
    for (int map = 0; map < GameSizes::kArenas; ++map) {
        pictures.AddMaker(InterfacePictures::Arena(map + 1), [map] { return ArenaCardArt::Picture(map); });
    }
    pictures.AddMaker(std::string(MenuContent::kStarFilled), [] {
        static const auto filled = Draw(Star(120.0f, 50.0f), nullptr);
        return filled;
    });
    pictures.AddMaker(std::string(MenuContent::kStarEmpty), [] {
        static const auto empty = [] {
            const auto inner = Star(92.0f, 36.0f);
            return Draw(Star(120.0f, 50.0f), &inner);
        }();
        return empty;
    });
}

}  // namespace game
