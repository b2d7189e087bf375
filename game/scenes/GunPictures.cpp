#include "game/scenes/GunPictures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/scenes/BriefingTable.h"
#include "game/scenes/GunTable.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/render/PictureLibrary.h"
#include "platform/engine/render/Texture.h"

namespace game {
namespace {

constexpr int kSize = 256;

struct Rgb {
    std::uint8_t r, g, b;
};

// One colour per gun, in shop order.
constexpr std::array<Rgb, GunTable::kGunCount> kGunColours{{
    {70, 78, 84},   {140, 96, 60},  {52, 64, 110}, {150, 110, 60}, {84, 110, 70},
    {110, 84, 60},  {60, 60, 64},   {40, 96, 96},  {120, 60, 50},  {96, 104, 60},
}};
constexpr Rgb kDark{34, 36, 40};

class Canvas {
public:
    Canvas() : rgba_(static_cast<std::size_t>(kSize * kSize * 4), 0) {}

    void Rect(int x0, int y0, int x1, int y1, Rgb colour) {
        for (int y = std::max(0, y0); y < std::min(kSize, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(kSize, x1); ++x) {
                Put(x, y, colour);
            }
        }
    }
    void Ellipse(float cx, float cy, float rx, float ry, Rgb colour) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
                const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
                if (dx * dx + dy * dy <= 1.0f) {
                    Put(x, y, colour);
                }
            }
        }
    }
    std::shared_ptr<engine::render::Texture> Texture() {
        return std::make_shared<engine::render::Texture>(kSize, kSize, std::move(rgba_));
    }

private:
    void Put(int x, int y, Rgb colour) {
        const auto at = static_cast<std::size_t>((y * kSize + x) * 4);
        rgba_[at] = colour.r;
        rgba_[at + 1] = colour.g;
        rgba_[at + 2] = colour.b;
        rgba_[at + 3] = 255;
    }
    std::vector<std::uint8_t> rgba_;
};

// A side view, muzzle to the right: stock, body, grip, magazine, barrel and, for the
// long-range guns, a scope.
std::shared_ptr<engine::render::Texture> DrawGun(int gun) {
    const GunOffer& offer = GunTable::Of(gun);
    const Rgb colour = kGunColours[static_cast<std::size_t>(gun)];
    Canvas canvas;
    const int barrelEnd = 170 + static_cast<int>(80.0f * offer.range);
    const int bodyHeight = 28 + static_cast<int>(20.0f * offer.damage);
    canvas.Rect(14, 116, 52, 150, colour);                       // stock
    canvas.Rect(48, 108, 172, 108 + bodyHeight, colour);         // body
    canvas.Rect(170, 116, barrelEnd, 128, kDark);                // barrel
    canvas.Rect(76, 108 + bodyHeight, 100, 170 + bodyHeight / 2, kDark);  // grip
    canvas.Rect(116, 108 + bodyHeight, 140, 150 + bodyHeight, colour);    // magazine
    if (offer.zoom >= 0.7f) {
        canvas.Rect(92, 86, 160, 102, kDark);  // scope
        canvas.Rect(118, 100, 130, 108, kDark);
    }
    return canvas.Texture();
}

std::shared_ptr<engine::render::Texture> DrawCreature(Rgb body, bool wings) {
    Canvas canvas;
    if (wings) {
        canvas.Ellipse(70.0f, 110.0f, 60.0f, 24.0f, body);
        canvas.Ellipse(186.0f, 110.0f, 60.0f, 24.0f, body);
    }
    canvas.Ellipse(128.0f, 150.0f, 70.0f, 56.0f, body);   // body
    canvas.Ellipse(128.0f, 86.0f, 40.0f, 34.0f, body);    // head
    canvas.Ellipse(114.0f, 80.0f, 7.0f, 7.0f, {250, 240, 200});  // eyes
    canvas.Ellipse(142.0f, 80.0f, 7.0f, 7.0f, {250, 240, 200});
    return canvas.Texture();
}

}  // namespace

void GunPictures::AddTo(engine::Engine& engine) {
    auto& pictures = engine.Service<engine::render::PictureLibrary>();
    if (pictures.Has(BriefingTable::kFlyerPicture)) {
        return;
    }
    for (int gun = 0; gun < GunTable::kGunCount; ++gun) {
        pictures.Add(GunTable::Of(gun).picture, DrawGun(gun));
    }
    pictures.Add(BriefingTable::kWalkerPicture, DrawCreature({110, 120, 60}, false));
    pictures.Add(BriefingTable::kAttackerPicture, DrawCreature({130, 36, 30}, false));
    pictures.Add(BriefingTable::kFlyerPicture, DrawCreature({200, 150, 60}, true));
}

}  // namespace game
