// The arenas' surfaces as they ship: each tiles without a seam, has detail a player can see,
// stays light enough for a material's colour to tint it, and is drawn from mipmaps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "game/art/ArenaArt.h"
#include "game/art/PropArt.h"
#include "game/art/SurfaceArt.h"

namespace {

using game::SurfaceArt;

double Luma(const engine::render::Texture& t, int x, int y) {
    const auto at = static_cast<std::size_t>((y * t.Width() + x) * 4);
    const auto& p = t.Pixels();
    return (0.3 * p[at] + 0.59 * p[at + 1] + 0.11 * p[at + 2]) / 255.0;
}

TEST(SurfaceArt, EverySurfaceTilesShowsDetailAndTakesATint) {
    std::set<std::string> names;
    for (int i = 0; i < SurfaceArt::kKindCount; ++i) {
        const auto kind = static_cast<SurfaceArt::Kind>(i);
        const std::string name(SurfaceArt::Name(kind));
        names.insert(name);
        const auto& texture = SurfaceArt::Texture(kind);
        ASSERT_TRUE(texture) << name;
        ASSERT_EQ(texture->Width(), SurfaceArt::kSize) << name;
        EXPECT_TRUE(texture->Repeat()) << name;
        EXPECT_TRUE(texture->Mipmaps()) << name;
        const int n = texture->Width();
        double sum = 0.0;
        double squares = 0.0;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const double v = Luma(*texture, x, y);
                sum += v;
                squares += v * v;
            }
        }
        // Where the tile meets its copy (the last column against the first, the last row
        // against the first) the step must be no larger than the largest inside the picture.
        for (const bool columns : {true, false}) {
            auto at = [&](int line, int along) { return columns ? Luma(*texture, line, along) : Luma(*texture, along, line); };
            double largest = 0.0;
            for (int line = 0; line + 1 < n; ++line) {
                double step = 0.0;
                for (int along = 0; along < n; ++along) {
                    step += std::fabs(at(line, along) - at(line + 1, along));
                }
                largest = std::max(largest, step);
            }
            double wrap = 0.0;
            for (int along = 0; along < n; ++along) {
                wrap += std::fabs(at(n - 1, along) - at(0, along));
            }
            EXPECT_LE(wrap, largest * 1.05) << name << " shows a seam where it repeats "
                                            << (columns ? "sideways" : "up and down");
        }
        const double count = static_cast<double>(n) * n;
        const double mean = sum / count;
        const double spread = std::sqrt(std::max(0.0, squares / count - mean * mean));
        EXPECT_GT(mean, 0.5) << name << " is too dark to tint";
        EXPECT_LT(mean, 0.97) << name << " is washed out";
        EXPECT_GT(spread, 0.02) << name << " is flat";
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(SurfaceArt::kKindCount));
}

// Every arena's ground, walls, cover and rocks, and every prop kind, wear a surface laid on by
// world position (boxes and models have no coordinates of their own to stretch it).
TEST(SurfaceArt, TheArenasAndPropsWearThem) {
    for (int map = 0; map < 5; ++map) {
        for (const auto surface : {game::ArenaArt::Surface::Ground, game::ArenaArt::Surface::Wall,
                                   game::ArenaArt::Surface::Cover, game::ArenaArt::Surface::Rock}) {
            const auto material = game::ArenaArt::Material(map, surface);
            ASSERT_TRUE(material->GetTexture()) << map << " " << material->Name();
            EXPECT_TRUE(material->GetTexture()->Mipmaps());
            EXPECT_EQ(material->GetMapping(), engine::render::Material::Mapping::World);
        }
    }
    for (int kind = 0; kind < game::PropArt::kKindCount; ++kind) {
        const auto& material = game::PropArt::Material(static_cast<game::PropArt::Kind>(kind));
        ASSERT_TRUE(material->GetTexture());
        EXPECT_EQ(material->GetMapping(), engine::render::Material::Mapping::World);
        EXPECT_EQ(material->Color(), (engine::render::Rgba{1, 1, 1, 1})) << "the models keep their own colours";
    }
}

}  // namespace
