/*
 * Checks an interface against the screen rules by laying it out again as the renderer would, and
 * judges whether a picture is nearly one colour. For the first, one Auditor walks each shown
 * canvas, parents before children, testing every visible object's rectangle, texts and touch size,
 * and writes a line for each rule broken. On the way it lists texts and solid images in drawing
 * order. The overlap check reads that list, so it must come after the last canvas is walked. The
 * blank test stands apart and needs only pixels.
 */
#include "platform/engine/render/ScreenAudit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>

#include <fmt/format.h>

#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/FontAtlas.h"
#include "platform/engine/render/InterfaceBuilder.h"
#include "platform/engine/render/PictureLibrary.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"

namespace engine::render {
namespace {

// Half a pixel of rounding either way is no finding.
constexpr float kSlack = 1.0f;
// An image at least this opaque hides the words under it.
constexpr float kSolid = 0.97f;

FontAtlas::Face FaceOf(const std::string& font) {
    std::string lower = font;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char gives for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("bold") != std::string::npos ? FontAtlas::Face::Bold
                                                   : FontAtlas::Face::Regular;
}

// Good for one pass: the screen size is read once, and the findings and drawn_ only grow. It keeps
// a reference to the rules, which must outlive it.
class Auditor {
public:
    Auditor(Engine& engine, const ScreenRules& rules)
        : pictures_(engine.Service<PictureLibrary>()), rules_(rules) {
        const Screen& screen = engine.Service<Screen>();
        width_ = static_cast<float>(screen.Width());
        height_ = static_cast<float>(screen.Height());
    }

    void Walk(const SceneObject& object, const Canvas& canvas) {
        if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) {
            return;
        }
        // The walk's own canvas passes even if it sorts on its own. A nested one that does is left
        // out, because its place in the drawing order is not its place in this tree. A disabled
        // nested canvas hides its whole branch.
        if (const Canvas* own = object.GetComponent<Canvas>(); own != nullptr && own != &canvas) {
            if (!own->Enabled() || InterfaceBuilder::SortsOnItsOwn(*own)) {
                return;
            }
        }
        Check(object);
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            Walk(object.Child(i), canvas);
        }
    }

    // Texts drawn over other texts: a later text whose ink lands on an earlier one's, unless
    // the two say the same (a title's shadow) or a solid image drawn between them hides the
    // earlier one there.
    void CheckOverlaps() {
        for (std::size_t later = 0; later < drawn_.size(); ++later) {
            const Drawn& top = drawn_[later];
            if (top.words.empty()) {
                continue;
            }
            for (std::size_t earlier = 0; earlier < later; ++earlier) {
                const Drawn& below = drawn_[earlier];
                if (below.words.empty() || below.words == top.words) {
                    continue;
                }
                const Rect both = Intersection(top.rect, below.rect);
                // The overlap must exceed this in both directions, so line boxes that only brush
                // each other pass. Texts of 40 and 30 pixels must share more than 9 pixels of
                // width and of height.
                const float least = 0.3f * std::min(top.pixelSize, below.pixelSize);
                if (both.width <= least || both.height <= least || HiddenBetween(earlier, later, both)) {
                    continue;
                }
                Add(*top.object, fmt::format("text \"{}\" is drawn over the text \"{}\" of {}",
                                             top.words, below.words, below.object->Path()));
            }
        }
    }

    std::vector<std::string> findings;

private:
    // What is drawn, in drawing order: a text's ink, or a solid image that hides what is under it.
    struct Drawn {
        // Points into the scene, so an entry is good only while its object lives.
        const SceneObject* object = nullptr;
        Rect rect;
        std::string words;  // empty for an image
        float pixelSize = 0.0f;
    };

    // No picture (a plain rectangle), or one whose middle is opaque (a panel, a button's face,
    // an arena's picture), unlike an icon on clear.
    bool SolidInTheMiddle(const std::string& sprite) {
        if (sprite.empty()) {
            return true;
        }
        // A missing picture hides nothing; Check reports the missing name itself.
        if (!pictures_.Has(sprite)) {
            return false;
        }
        const std::shared_ptr<Texture> picture = pictures_.Find(sprite);
        const std::vector<std::uint8_t>& rgba = picture->Pixels();
        // Index of the middle pixel's alpha byte. For a 64x32 picture that is row 16, column 32:
        // (16 * 64 + 32) * 4 + 3 = 4227.
        const std::size_t middle =
            (static_cast<std::size_t>(picture->Height() / 2) * static_cast<std::size_t>(picture->Width()) +
             static_cast<std::size_t>(picture->Width() / 2)) * 4 + 3;
        // The size test comes first so that a picture without pixels is never read. 217 of 255 is
        // about 85 % opaque.
        return middle < rgba.size() && rgba[middle] >= 217;
    }

    static Rect Intersection(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x);
        const float y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.x + a.width, b.x + b.width);
        const float y1 = std::min(a.y + a.height, b.y + b.height);
        // Rectangles that do not meet get a size of 0, not a negative one: spans 0 to 10 and 20 to
        // 30 give x0 = 20, x1 = 10 and a width of 0.
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

    // One image must cover the whole area by itself, give or take kSlack at each edge; two that
    // hide half each do not count.
    bool HiddenBetween(std::size_t earlier, std::size_t later, const Rect& area) const {
        for (std::size_t i = earlier + 1; i < later; ++i) {
            const Drawn& cover = drawn_[i];
            if (cover.words.empty() && cover.rect.x <= area.x + kSlack && cover.rect.y <= area.y + kSlack &&
                cover.rect.x + cover.rect.width >= area.x + area.width - kSlack &&
                cover.rect.y + cover.rect.height >= area.y + area.height - kSlack) {
                return true;
            }
        }
        return false;
    }

    void Check(const SceneObject& object) {
        const RectTransform* transform = object.GetComponent<RectTransform>();
        // Such an object has nothing to measure, but Walk still goes on to its children.
        if (transform == nullptr) {
            return;
        }
        const ScreenFrame frame = transform->GetScreenFrame();
        const Rect rect = frame.ScreenRect();
        // Pixels per interface unit. Sizes on screen are divided by it, or rules multiplied by it,
        // before the two are compared; fabs keeps a flipped object's measure positive.
        const float scale = std::fabs(frame.scale.y);
        bool drawn = false;
        for (const Graphic* graphic : object.GetComponents<Graphic>()) {
            if (!graphic->IsActiveAndEnabled() || graphic->GetColor().a <= 0.0f) {
                continue;
            }
            if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                drawn = drawn || (rect.width > 0.0f && rect.height > 0.0f);
                // Near-opaque plain panels hide what lies under them; pictures with holes
                // (icons) and dimming blockers do not.
                if (graphic->GetColor().a >= kSolid && SolidInTheMiddle(image->Sprite())) {
                    // Empty words mark it as a cover. It can hide texts already listed, but not
                    // those of its own children, which the walk adds later.
                    drawn_.push_back({&object, rect, {}, 0.0f});
                }
                // An empty name is a plain rectangle, not a missing picture.
                if (!image->Sprite().empty() && !pictures_.Has(image->Sprite())) {
                    Add(object, fmt::format("names the picture \"{}\", which nobody made",
                                            image->Sprite()));
                }
            } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                // A text's rectangle may reach past the edge; its words may not (checked there).
                CheckText(object, *text, rect, scale);
            }
        }
        const Selectable* control = object.GetComponent<Selectable>();
        const bool pressable = control != nullptr && control->IsActiveAndEnabled();
        // An object with only a text stops here, its words having been tested in CheckText. A live
        // control goes on even if no image of it is drawn.
        if (!drawn && !pressable) {
            return;
        }
        if (rect.x < -kSlack || rect.y < -kSlack || rect.x + rect.width > width_ + kSlack ||
            rect.y + rect.height > height_ + kSlack) {
            Add(object, fmt::format("lies off the {:.0f}x{:.0f} screen at {}", width_, height_,
                                    Describe(rect)));
        }
        if (!pressable || scale <= 0.0f) {
            return;
        }
        // A control as wide as the screen (a dialog's blocker) has no edge to keep clear.
        if (rect.width < 0.9f * width_) {
            CheckMargins(object, rect.x, rect.x + rect.width, scale, "control");
        }
        // Back in interface units, with half a unit of grace. A control of 240x90 pixels at scale
        // 0.75 is 120 units across, so it falls below a minimum of 130; one of 129.5 units passes.
        const float shorter = std::min(rect.width, rect.height) / scale;
        if (shorter + 0.5f < rules_.minTouch) {
            Add(object, fmt::format("is a control {:.0f} units across, below a touch target ({:.0f})",
                                    shorter, rules_.minTouch));
        }
    }

    // Finds the size the text is drawn at, reports overflow and small print, then places the ink
    // and records it for CheckOverlaps. Returning early on a scale of 0 also protects the
    // divisions by scale below.
    void CheckText(const SceneObject& object, const Text& text, const Rect& rect, float scale) {
        if (text.GetText().empty() || scale <= 0.0f) {
            return;
        }
        const FontAtlas::Face face = FaceOf(text.Font());
        const std::u32string characters = DecodeUtf8(text.GetText());
        // `size` is in interface units, while the layout and the rectangle are in pixels, hence
        // the scale.
        auto layoutAt = [&](int size) {
            return InterfaceBuilder::Layout(characters, face, static_cast<float>(size) * scale,
                                            rect.width, rect.height, text.Wrap());
        };
        int size = text.FontSize();
        TextLayout layout = layoutAt(size);
        if (text.BestFit() && !layout.fits) {
            // The renderer's own search: the largest whole size that fits, not below the minimum.
            int low = std::min(text.MinSize(), text.FontSize());
            int high = text.FontSize() - 1;
            size = low;
            // Laid out before the search so that a result stands even if no size fits; the
            // overflow is then reported at the smallest size.
            layout = layoutAt(low);
            while (low < high) {
                // Rounded up, because with high = low + 1 a mid equal to low would fit and loop
                // forever. From 20 to 39 it tries 30; if that fits, 35; if that does not, 32.
                const int mid = (low + high + 1) / 2;
                TextLayout trial = layoutAt(mid);
                if (trial.fits) {
                    low = mid;
                    size = mid;
                    layout = std::move(trial);
                } else {
                    high = mid - 1;
                }
            }
        }
        if (!layout.fits) {
            float widest = 0.0f;
            for (const auto& line : layout.lines) {
                widest = std::max(widest, line.width);
            }
            Add(object, fmt::format("text \"{}\" overflows its {:.0f}x{:.0f} rectangle ({:.0f}x{:.0f} "
                                    "needed)",
                                    text.GetText(), rect.width / scale, rect.height / scale,
                                    widest / scale, layout.blockHeight / scale));
        }
        // Compares the size that best fit settled on, not the one the text asks for.
        if (static_cast<float>(size) + 0.5f < rules_.minFontSize) {
            Add(object, fmt::format("text \"{}\" is drawn at {} units, below {:.0f}", text.GetText(),
                                    size, rules_.minFontSize));
        }
        // The ink, not the rectangle, must keep clear of the edges: a wide label is fine as
        // long as its words are inside.
        const int column = static_cast<int>(text.Alignment()) % 3;
        float left = rect.x + rect.width;
        float right = rect.x;
        for (const auto& line : layout.lines) {
            if (line.width <= 0.0f) {
                continue;
            }
            float x = rect.x;
            if (column == 1) {
                x = rect.x + 0.5f * (rect.width - line.width);
            } else if (column == 2) {
                x = rect.x + rect.width - line.width;
            }
            left = std::min(left, x);
            right = std::max(right, x + line.width);
        }
        if (left < right) {
            const int row = static_cast<int>(text.Alignment()) / 3;
            // Screen y grows upwards, so the top is the larger value. With y = 100, a height of 80
            // and a block of 40, centred ink has its top at 160 and its bottom at 120.
            float inkTop = rect.y + rect.height;
            if (row == 1) {
                inkTop = rect.y + 0.5f * (rect.height + layout.blockHeight);
            } else if (row == 2) {
                inkTop = rect.y + layout.blockHeight;
            }
            // One box holds all the lines, from the leftmost start to the rightmost end, so a
            // short line counts at the full width.
            drawn_.push_back({&object,
                              {left, inkTop - layout.blockHeight, right - left, layout.blockHeight},
                              text.GetText(),
                              layout.pixelSize});
            const float top = rect.y + rect.height;
            if (left < -kSlack || right > width_ + kSlack || rect.y < -kSlack || top > height_ + kSlack) {
                Add(object, fmt::format("text \"{}\" lies off the {:.0f}x{:.0f} screen", text.GetText(),
                                        width_, height_));
            }
            CheckMargins(object, left, right, scale, "text");
        }
    }

    void CheckMargins(const SceneObject& object, float left, float right, float scale,
                      const char* what) {
        // The margin grows with the interface. 80 units at scale 0.5 are 40 pixels, so on a screen
        // 1280 wide anything from 39 to 1241 passes, slack included.
        const float margin = rules_.safeMargin * scale;
        if (left < margin - kSlack || right > width_ - margin + kSlack) {
            Add(object, fmt::format("{} spans x {:.0f} to {:.0f}, inside the {:.0f} px safe margin "
                                    "of a {:.0f} px wide screen",
                                    what, left, right, margin, width_));
        }
    }

    static std::string Describe(const Rect& rect) {
        return fmt::format("({:.0f}, {:.0f}) to ({:.0f}, {:.0f})", rect.x, rect.y,
                           rect.x + rect.width, rect.y + rect.height);
    }

    // The message reads on from the path, so `what` starts in lower case with a verb or the thing
    // meant.
    void Add(const SceneObject& object, const std::string& what) {
        findings.push_back(object.Path() + " " + what);
    }

    PictureLibrary& pictures_;
    const ScreenRules& rules_;
    std::vector<Drawn> drawn_;
    float width_ = 0.0f;
    float height_ = 0.0f;
};

}  // namespace

std::vector<std::string> ScreenAudit::Interface(Engine& engine, const ScreenRules& rules) {
    Auditor auditor(engine, rules);
    for (const Canvas* canvas : InterfaceBuilder::ShownCanvases(engine)) {
        auditor.Walk(canvas->GetSceneObject(), *canvas);
    }
    auditor.CheckOverlaps();
    // Returning a member of a local would copy it without the explicit move.
    return std::move(auditor.findings);
}

bool ScreenAudit::LooksBlank(const PixelImage& image, std::string* why) {
    // Answered first, because the share below divides by the number of pixels.
    if (image.Empty()) {
        if (why != nullptr) {
            *why = "the picture has no pixels";
        }
        return true;
    }
    // Colours counted on a coarse grid (4 bits a channel): a drawn screen has many, and no one
    // colour covers nearly all of it.
    std::map<std::uint32_t, std::size_t> colours;
    const std::size_t pixels = image.rgba.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = &image.rgba[i * 4];
        // The top four bits of red, green and blue side by side, alpha left out: 200, 100, 50
        // become 12, 6, 3, or 0xC63. Slight noise mostly stays within one key.
        const std::uint32_t key = (static_cast<std::uint32_t>(p[0] >> 4) << 8) |
                                  (static_cast<std::uint32_t>(p[1] >> 4) << 4) |
                                  static_cast<std::uint32_t>(p[2] >> 4);
        ++colours[key];
    }
    std::size_t commonest = 0;
    for (const auto& [colour, count] : colours) {
        commonest = std::max(commonest, count);
    }
    const double share = static_cast<double>(commonest) / static_cast<double>(pixels);
    // Either sign is enough. Three colours are blank however evenly they are spread, and so is a
    // picture of a million pixels with more than 985,000 on one key.
    const bool blank = colours.size() < 4 || share > 0.985;
    if (why != nullptr) {
        *why = fmt::format("{} colours, the commonest on {:.1f} % of the picture", colours.size(),
                           share * 100.0);
    }
    return blank;
}

}  // namespace engine::render
