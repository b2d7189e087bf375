/*
 * Draws the interface's pictures from geometric shapes and offers them by name to an engine's
 * PictureLibrary. Each drawing function paints a Painter canvas from back to front, with y up, and
 * turns it into a texture. The table kAll pairs names with these functions, and AddTo registers
 * one maker per row, so nothing is drawn at that point. When a maker runs it goes through
 * DrawnOnce, which draws a row a single time and hands the same texture to later callers,
 * whichever engine they belong to.
 */
#include "game/art/InterfacePictures.h"

#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "game/art/ArenaArt.h"
#include "game/art/Painter.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/render/PictureLibrary.h"

namespace game {
namespace {

using engine::Vector2;
using Colour = Painter::Colour;
using TexturePtr = std::shared_ptr<engine::render::Texture>;

// The icons' coordinates are written out for a 256 canvas with its centre at (128, 128), so
// changing this alone would resize the canvas but not the shapes on it.
constexpr int kIcon = 256;
constexpr Colour kWhite{1, 1, 1, 1};

// Turns v about the origin by radians, counter-clockwise with y up: {1, 0} by a quarter turn
// becomes {0, 1}.
Vector2 Rotate(Vector2 v, float angle) {
    return {v.x * std::cos(angle) - v.y * std::sin(angle), v.x * std::sin(angle) + v.y * std::cos(angle)};
}

TexturePtr Lock() {
    Painter p(kIcon, kIcon);
    const auto shackle = Painter::Subtract(
        Painter::Union(Painter::Ring({128, 150}, 56, 26),
                       Painter::Union(Painter::Capsule({72, 150}, {72, 110}, 13),
                                      Painter::Capsule({184, 150}, {184, 110}, 13))),
        Painter::RoundBox({128, 100}, {90, 50}, 4));
    p.Fill(shackle, kWhite);
    p.Fill(Painter::RoundBox({128, 78}, {86, 64}, 18), kWhite);
    // The keyhole, a round hole with a slot below it, has to come after the body is filled, or the
    // fill would cover it.
    p.Cut(Painter::Union(Painter::Circle({128, 92}, 16), Painter::Capsule({128, 88}, {128, 52}, 8)));
    return p.ToTexture();
}

TexturePtr Coin() {
    Painter p(kIcon, kIcon);
    p.Fill(Painter::Circle({128, 128}, 116), Colour{0.78f, 0.55f, 0.1f, 1});
    // The face is 8 smaller than the disc below and sits 8 higher, so both reach y = 244 at the
    // top while the darker disc shows 16 units at the bottom, which gives the coin its thickness.
    p.Fill(Painter::Circle({128, 136}, 108), Colour{0.961f, 0.773f, 0.259f, 1});
    p.Fill(Painter::Ring({128, 136}, 84, 10), Colour{0.86f, 0.64f, 0.16f, 1});
    // A shine and a raised star in the middle.
    std::vector<Vector2> star;
    // Ten corners, 36 degrees apart, alternate between radius 56 and 24 to make five points. The
    // first is straight up at (128, 192), the next an inner corner near (114, 155).
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? 56.0f : 24.0f;
        const float a = engine::kPi / 2.0f + static_cast<float>(i) * engine::kPi / 5.0f;
        star.push_back({128.0f + r * std::cos(a), 136.0f + r * std::sin(a)});
    }
    p.Fill(Painter::Polygon(star), Colour{1.0f, 0.9f, 0.5f, 1});
    p.Fill(Painter::Intersect(Painter::Circle({128, 136}, 108), Painter::Ring({128, 136}, 96, 8)),
           Colour{1, 1, 1, 0.25f});
    return p.ToTexture();
}

TexturePtr Ad() {
    Painter p(kIcon, kIcon);
    p.Fill(Painter::RoundBox({128, 128}, {118, 88}, 30), kWhite);
    p.Cut(Painter::Polygon({{100, 80}, {100, 176}, {180, 128}}));
    return p.ToTexture();
}

TexturePtr Play() {
    Painter p(kIcon, kIcon);
    p.Fill(Painter::Polygon({{70, 30}, {70, 226}, {226, 128}}), kWhite);
    return p.ToTexture();
}

TexturePtr Gear() {
    Painter p(kIcon, kIcon);
    Painter::Shape gear = Painter::Circle({128, 128}, 82);
    // Eight teeth, 45 degrees apart. Each starts at 70, inside the disc of radius 82, so that it
    // joins without a gap, and its round end reaches 100 + 20 = 120, which keeps it within the 128
    // to the canvas edge.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * engine::kPi / 4.0f;
        const Vector2 d = Rotate({1, 0}, a);
        gear = Painter::Union(std::move(gear),
                              Painter::Capsule(Vector2{128, 128} + d * 70.0f,
                                               Vector2{128, 128} + d * 100.0f, 20));
    }
    p.Fill(gear, kWhite);
    p.Cut(Painter::Circle({128, 128}, 38));
    return p.ToTexture();
}

Painter::Shape Speaker() {
    return Painter::Union(Painter::RoundBox({56, 128}, {28, 36}, 6),
                          Painter::Polygon({{70, 92}, {70, 164}, {130, 212}, {130, 44}}));
}

TexturePtr Sound(bool on) {
    Painter p(kIcon, kIcon);
    p.Fill(Speaker(), kWhite);
    if (on) {
        // A shape is a function of a point that is negative inside. This one is negative where x
        // is above 140, so intersecting with it keeps only the part of each ring to the right of
        // the speaker, as sound waves.
        const auto right = [](Vector2 q) { return 140.0f - q.x; };
        p.Fill(Painter::Intersect(Painter::Ring({130, 128}, 40, 18), right), kWhite);
        p.Fill(Painter::Intersect(Painter::Ring({130, 128}, 82, 18), right), kWhite);
    } else {
        p.Fill(Painter::Union(Painter::Capsule({160, 88}, {230, 168}, 12),
                              Painter::Capsule({160, 168}, {230, 88}, 12)),
               kWhite);
    }
    return p.ToTexture();
}

TexturePtr Back() {
    Painter p(kIcon, kIcon);
    // The shaft and both barbs start at (60, 128) with the same thickness, so their round ends
    // merge into one arrow tip.
    p.Fill(Painter::Union(Painter::Capsule({60, 128}, {200, 128}, 20),
                          Painter::Union(Painter::Capsule({60, 128}, {130, 198}, 20),
                                         Painter::Capsule({60, 128}, {130, 58}, 20))),
           kWhite);
    return p.ToTexture();
}

TexturePtr Close() {
    Painter p(kIcon, kIcon);
    p.Fill(Painter::Union(Painter::Capsule({64, 64}, {192, 192}, 20),
                          Painter::Capsule({64, 192}, {192, 64}, 20)),
           kWhite);
    return p.ToTexture();
}

// A tick: a short stroke down to the corner, a long one up to the right (y up).
TexturePtr Tick() {
    Painter p(kIcon, kIcon);
    p.Fill(Painter::Union(Painter::Capsule({52, 130}, {104, 72}, 22),
                          Painter::Capsule({104, 72}, {206, 190}, 22)),
           kWhite);
    return p.ToTexture();
}

// A predator's head in profile, jaws open: the kill counter's creature.
TexturePtr Creature() {
    Painter p(kIcon, kIcon);
    const auto skull = Painter::Union(Painter::Ellipse({110, 150}, {90, 52}),
                                      Painter::Polygon({{130, 190}, {240, 160}, {236, 128}, {120, 118}}));
    const auto jaw = Painter::Polygon({{40, 120}, {120, 110}, {222, 92}, {214, 70}, {90, 58}, {40, 90}});
    const auto neck = Painter::RoundBox({56, 90}, {36, 60}, 24);
    p.Fill(Painter::Union(Painter::Union(skull, jaw), neck), kWhite);
    // The open mouth with its teeth, the eye and the nostril cut out.
    Painter::Shape mouth = Painter::Polygon({{110, 118}, {236, 128}, {222, 96}, {110, 108}});
    p.Cut(mouth);
    // The teeth are filled after the mouth is cut, since the cut would remove them. Their upper
    // corners rise by one unit per tooth to follow the sloping upper jaw, while the tips stay at y
    // = 108: the last tooth runs from x = 210 to 222, with its tip at 216.
    for (int i = 0; i < 5; ++i) {
        const float x = 130.0f + static_cast<float>(i) * 20.0f;
        const float drop = static_cast<float>(i);
        p.Fill(Painter::Polygon({{x, 121.0f + drop}, {x + 12.0f, 122.0f + drop}, {x + 6.0f, 108.0f}}), kWhite);
    }
    p.Cut(Painter::Ellipse({120, 164}, {14, 10}));
    p.Cut(Painter::Circle({222, 156}, 6));
    return p.ToTexture();
}

// The move stick's base: a faint disc the thumb slides over, a clear rim where full speed
// lies, and a chevron inside it at each side pointing the ways the stick walks.
TexturePtr StickBase() {
    Painter p(kIcon, kIcon);
    p.Fill(Painter::Circle({128, 128}, 120), Colour{1, 1, 1, 0.16f});
    // A dark edge on both sides of the rim keeps it readable over sand, snow and a bright sky.
    p.Fill(Painter::Ring({128, 128}, 118, 15), Colour{0, 0, 0, 0.35f});
    // Same radius as the dark ring but narrower, so the dark one shows on both sides.
    p.Fill(Painter::Ring({128, 128}, 118, 9), Colour{1, 1, 1, 0.85f});
    // One chevron per quarter turn. The first has its tip at (224, 128) and its base corners at
    // (208, 142) and (208, 114); the others are that triangle rotated about the centre.
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * engine::kPi / 2.0f;
        const Vector2 tip = Vector2{128, 128} + Rotate({96, 0}, a);
        const Vector2 left = Vector2{128, 128} + Rotate({80, 14}, a);
        const Vector2 right = Vector2{128, 128} + Rotate({80, -14}, a);
        p.Fill(Painter::Polygon({left, right, tip}), Colour{1, 1, 1, 0.6f});
    }
    return p.ToTexture();
}

// The knob under the thumb: a solid disc, darker at its rim, with a shine at the top left.
TexturePtr StickKnob() {
    Painter p(kIcon, kIcon);
    p.Fill(Painter::Circle({128, 128}, 124), Colour{0.1f, 0.1f, 0.1f, 0.45f});
    p.Fill(Painter::Circle({128, 128}, 118), Colour{0.72f, 0.72f, 0.72f, 0.9f});
    // Raised by 6, so the darker disc around it shows 12 units at the top and 24 at the bottom.
    p.Fill(Painter::Circle({128, 134}, 100), Colour{0.95f, 0.95f, 0.95f, 0.92f});
    p.Fill(Painter::Ellipse({100, 172}, {34, 20}), Colour{1, 1, 1, 0.55f});
    return p.ToTexture();
}

// Shading for a face the image tints: light at the top, a darker lip along the bottom.
TexturePtr ButtonFace(float lip) {
    Painter p(64, 64);
    p.Fill(Painter::Everything(), [lip](Vector2 q) {
        const float t = q.y / 64.0f;
        float v = 0.86f + 0.14f * t;
        // The lip is a share of the height and replaces the gradient there: 0.1 darkens everything
        // below y = 6.4. Above that the shade climbs with y, about 0.93 halfway up, until the top
        // strip turns fully white.
        if (q.y < 64.0f * lip) {
            v = 0.72f;
        } else if (q.y > 58.0f) {
            v = 1.0f;
        }
        return Colour{v, v, v, 1};
    });
    return p.ToTexture();
}

TexturePtr PanelFrame() {
    Painter p(64, 64);
    p.Fill(Painter::Everything(), [](Vector2 q) {
        const float t = q.y / 64.0f;
        const float v = 0.82f + 0.18f * t;
        return Colour{v, v, v, 1};
    });
    return p.ToTexture();
}

// The jungle at dusk behind the main menu: sky, far mountains, a long-neck on a ridge, hills
// and palms in front.
TexturePtr Backdrop() {
    constexpr int kW = 640;
    constexpr int kH = 360;
    Painter p(kW, kH);
    p.Fill(Painter::Everything(), [](Vector2 q) {
        const float t = q.y / kH;
        return Colour{0.98f - 0.6f * t, 0.62f - 0.3f * t, 0.35f + 0.05f * t, 1};
    });
    p.Fill(Painter::Circle({430, 170}, 46), Colour{1.0f, 0.88f, 0.55f, 1});
    // Makes a hill shape: negative, and so filled, everywhere below a wavy line. The two sines
    // together stay within 1.5 times the amplitude, so base 150 with amplitude 26 keeps the crest
    // between 111 and 189. The inner lambda copies the parameters because it outlives this call.
    auto ridge = [](float base, float amplitude, float frequency, float phase) {
        return [=](Vector2 q) {
            const float top = base + amplitude * (std::sin(q.x * frequency + phase) +
                                                  0.5f * std::sin(q.x * frequency * 2.7f + phase * 1.3f));
            return q.y - top;
        };
    };
    p.Fill(ridge(150, 26, 0.012f, 1.0f), Colour{0.45f, 0.33f, 0.42f, 1});
    // A long-neck grazing on the far ridge.
    const auto body = Painter::Ellipse({150, 178}, {34, 16});
    const auto neck = Painter::Capsule({172, 186}, {204, 226}, 6);
    const auto head = Painter::Ellipse({210, 228}, {10, 6});
    const auto tail = Painter::Capsule({120, 176}, {84, 164}, 5);
    const auto legs = Painter::Union(Painter::Capsule({136, 170}, {136, 150}, 6),
                                     Painter::Capsule({164, 170}, {164, 150}, 6));
    p.Fill(Painter::Union(Painter::Union(Painter::Union(body, neck), Painter::Union(head, tail)), legs),
           Colour{0.3f, 0.22f, 0.3f, 1});
    // The nearer hills are lower and painted later, so they cover the foot of the far ridge and
    // leave its crest in view.
    p.Fill(ridge(112, 18, 0.02f, 2.0f), Colour{0.16f, 0.33f, 0.26f, 1});
    p.Fill(ridge(70, 14, 0.03f, 4.0f), Colour{0.1f, 0.24f, 0.18f, 1});
    // Palms at the sides, leaving the middle calm for the menu.
    auto palm = [&p](Vector2 foot, float height, float lean) {
        const Vector2 top{foot.x + lean, foot.y + height};
        p.Fill(Painter::Capsule(foot, top, 5), Colour{0.12f, 0.1f, 0.08f, 1});
        // Seven fronds fan out from right to left over almost half a turn. The first tip lies
        // about 59 to the right of the crown and 14 below it; lifting the midpoint by 10 bends the
        // two strokes into a drooping arch.
        for (int i = 0; i < 7; ++i) {
            const float a = 0.2f + static_cast<float>(i) * engine::kPi / 6.5f;
            const Vector2 tip = top + Vector2{std::cos(a) * 60.0f, std::sin(a) * 22.0f - 18.0f};
            const Vector2 mid = top + (tip - top) * 0.5f + Vector2{0, 10};
            p.Fill(Painter::Union(Painter::Capsule(top, mid, 7), Painter::Capsule(mid, tip, 5)),
                   Colour{0.05f, 0.16f, 0.11f, 1});
        }
    };
    palm({40, 40}, 200, 24);
    palm({96, 30}, 150, -14);
    palm({590, 36}, 210, -26);
    palm({540, 26}, 140, 12);
    p.Fill(ridge(34, 8, 0.05f, 0.5f), Colour{0.05f, 0.14f, 0.1f, 1});
    return p.ToTexture();
}

}  // namespace

namespace {

// Every interface picture and how it is drawn. Each is drawn the first time a screen shows
// it, once for the process: every engine (each test's, the game's) shares the pixels.
struct Drawn {
    std::string_view name;
    // A plain function pointer, so rows that need an argument wrap the call in a lambda, which
    // must not capture anything.
    TexturePtr (*draw)();
};

constexpr Drawn kAll[] = {
    {InterfacePictures::kLock, Lock},
    {InterfacePictures::kCoin, Coin},
    {InterfacePictures::kAd, Ad},
    {InterfacePictures::kPlay, Play},
    {InterfacePictures::kSettings, Gear},
    {InterfacePictures::kSoundOn, [] { return Sound(true); }},
    {InterfacePictures::kSoundOff, [] { return Sound(false); }},
    {InterfacePictures::kBack, Back},
    {InterfacePictures::kClose, Close},
    {InterfacePictures::kTick, Tick},
    {InterfacePictures::kCreature, Creature},
    {InterfacePictures::kStickBase, StickBase},
    {InterfacePictures::kStickKnob, StickKnob},
    {InterfacePictures::kPanelFrame, PanelFrame},
    {InterfacePictures::kButtonPrimary, [] { return ButtonFace(0.1f); }},
    {InterfacePictures::kButtonSecondary, [] { return ButtonFace(0.08f); }},
    {InterfacePictures::kButtonRewarded, [] { return ButtonFace(0.1f); }},
    {InterfacePictures::kMenuBackdrop, Backdrop},
};
// Follows the table, so a new row gets its own flag and texture slot in DrawnOnce and its maker in
// AddTo.
constexpr std::size_t kCount = std::size(kAll);

TexturePtr DrawnOnce(std::size_t index) {
    static std::array<std::once_flag, kCount> drawing;
    static std::array<TexturePtr, kCount> pictures;
    // One flag per picture: threads asking for the same one wait until it is drawn, while
    // different pictures do not block each other. If drawing throws, the flag stays unset and the
    // next call tries again. The index must be below kCount.
    std::call_once(drawing[index], [index] { pictures[index] = kAll[index].draw(); });
    return pictures[index];
}

}  // namespace

// The number is not checked: Arena(3) gives "Arena3", and other values are written out the same
// way.
std::string InterfacePictures::Arena(int map) {
    return "Arena" + std::to_string(map);
}

void InterfacePictures::AddTo(engine::Engine& engine) {
    auto& library = engine.Service<engine::render::PictureLibrary>();
    // The backdrop is the table's last row, so it is added only after all the others; keep it
    // there if rows are added.
    if (library.Has(kMenuBackdrop)) {
        return;
    }
    for (std::size_t i = 0; i < kCount; ++i) {
        // The index is captured by value because the maker can run long after this loop has ended.
        library.AddMaker(std::string(kAll[i].name), [i] { return DrawnOnce(i); });
    }
}

}  // namespace game
