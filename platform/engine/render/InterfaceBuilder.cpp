#include "platform/engine/render/InterfaceBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/HierarchyEdits.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/PictureLibrary.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::render {
namespace {

// Six segments take seven points, so a rounded rectangle has 28.
constexpr int kCornerSegments = 6;

Rgba ToRgba(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Keeps the part of a convex polygon where `inside` is not negative.
template <typename Inside>
void Clip(std::vector<Vector2>& points, Inside inside) {
    std::vector<Vector2> out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i];
        // The last point pairs with the first, which closes the polygon.
        const Vector2 b = points[(i + 1) % points.size()];
        const float da = inside(a);
        const float db = inside(b);
        if (da >= 0.0f) {
            out.push_back(a);
        }
        if ((da >= 0.0f) != (db >= 0.0f)) {
            // The crossing point divides the edge in the ratio of the two distances: 3 inside and
            // -1 outside give t = 0.75. The signs differ here, so the divisor is not zero.
            const float t = da / (da - db);
            out.push_back(Vector2::Lerp(a, b, t));
        }
    }
    points = std::move(out);
}

void RoundedRect(const Rect& rect, float radius, std::vector<Vector2>& points) {
    points.clear();
    if (radius < 0.5f) {
        points = {{rect.x, rect.y},
                  {rect.x + rect.width, rect.y},
                  {rect.x + rect.width, rect.y + rect.height},
                  {rect.x, rect.y + rect.height}};
        return;
    }
    // Corner centres counter-clockwise from the bottom left, each swept a quarter turn.
    const std::array<Vector2, 4> centres{{{rect.x + radius, rect.y + radius},
                                          {rect.x + rect.width - radius, rect.y + radius},
                                          {rect.x + rect.width - radius, rect.y + rect.height - radius},
                                          {rect.x + radius, rect.y + rect.height - radius}}};
    for (std::size_t c = 0; c < centres.size(); ++c) {
        const float start = engine::kPi + static_cast<float>(c) * 0.5f * engine::kPi;
        for (int s = 0; s <= kCornerSegments; ++s) {
            const float angle = start + 0.5f * engine::kPi * static_cast<float>(s) / kCornerSegments;
            points.push_back({centres[c].x + radius * std::cos(angle),
                              centres[c].y + radius * std::sin(angle)});
        }
    }
}

// The share `fill` of the rectangle swept clockwise from straight up around its centre:
// the centre first, then the swept edge.
void RadialFill(const Rect& rect, float fill, std::vector<Vector2>& points) {
    points.clear();
    const Vector2 centre = rect.Center();
    const float hw = 0.5f * rect.width;
    const float hh = 0.5f * rect.height;
    auto edge = [&](float angle) {
        const Vector2 d{std::sin(angle), std::cos(angle)};
        const float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : std::numeric_limits<float>::max();
        const float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : std::numeric_limits<float>::max();
        return centre + d * std::min(tx, ty);
    };
    const float end = 2.0f * engine::kPi * fill;
    const float corner = std::atan2(hw, hh);
    points.push_back(centre);
    points.push_back(edge(0.0f));
    for (const float at : {corner, engine::kPi - corner, engine::kPi + corner, 2.0f * engine::kPi - corner}) {
        if (at < end) {
            points.push_back(centre + Vector2{at < engine::kPi ? hw : -hw,
                                              (at < 0.5f * engine::kPi || at > 1.5f * engine::kPi) ? hh : -hh});
        }
    }
    points.push_back(edge(end));
}

// A font name chooses only between the two faces: one with "bold" in it, in upper or lower case,
// is Bold and any other is Regular.
FontAtlas::Face FaceOf(const std::string& font) {
    std::string lower = font;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("bold") != std::string::npos ? FontAtlas::Face::Bold
                                                   : FontAtlas::Face::Regular;
}

// Two triangles of a rectangle, with their corner of the texture each.
void AppendQuad(Rect r, float u0, float v0, float u1, float v1, Rgba color,
                std::vector<UiVertex>& out) {
    // v0 belongs to the top edge, r.y + r.height, and v1 to the bottom one, because v grows
    // downwards in the texture.
    const UiVertex a{r.x, r.y, u0, v1, color.r, color.g, color.b, color.a};
    const UiVertex b{r.x + r.width, r.y, u1, v1, color.r, color.g, color.b, color.a};
    const UiVertex c{r.x + r.width, r.y + r.height, u1, v0, color.r, color.g, color.b, color.a};
    const UiVertex d{r.x, r.y + r.height, u0, v0, color.r, color.g, color.b, color.a};
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Falls back to a question mark, and gives nullptr only when the face lacks that too, as an
// unloaded face does. Layout and LayOutText both come through here, so measured and drawn widths
// agree.
const FontAtlas::Glyph* GlyphOf(const FontAtlas& atlas, FontAtlas::Face face, char32_t c) {
    const FontAtlas::Glyph* glyph = atlas.Find(face, c);
    return glyph != nullptr ? glyph : atlas.Find(face, U'?');
}

}  // namespace

InterfaceBuilder::InterfaceBuilder(Engine& engine) : engine_(engine) {}

InterfaceBuilder::~InterfaceBuilder() = default;

const FontAtlas& InterfaceBuilder::Atlas() {
    // Baked on the first call and then shared by all builders until the process ends, so the fonts
    // are searched and packed once.
    static const FontAtlas atlas;
    return atlas;
}

// Breaks the text greedily into lines, each a half-open range of indices into it with its width in
// pixels. LayOutText draws from these ranges and, for best fit, calls this again with other sizes.
TextLayout InterfaceBuilder::Layout(const std::u32string& text, FontAtlas::Face face,
                                    float pixelSize, float width, float height, bool wrap) {
    const FontAtlas& atlas = Atlas();
    TextLayout layout;
    layout.pixelSize = pixelSize;
    const float k = pixelSize / FontAtlas::kBakedSize;
    // Half a pixel of slack keeps rounding in the summed widths from breaking a line that just
    // fits. The same slack is used for fits below.
    const float limit = wrap ? width + 0.5f : std::numeric_limits<float>::max();
    auto advance = [&](char32_t c) {
        const FontAtlas::Glyph* glyph = GlyphOf(atlas, face, c);
        return glyph != nullptr ? glyph->advance * k : 0.0f;
    };
    std::size_t lineStart = 0;
    // Equality is let in so that a final line break still gives an empty last line: "a" with a
    // break after it gives the ranges [0,1) and [2,2). An empty text gives one empty line.
    while (lineStart <= text.size()) {
        std::size_t i = lineStart;
        float lineWidth = 0.0f;
        std::size_t lastBreak = std::u32string::npos;  // a space we can break at
        float widthAtBreak = 0.0f;
        bool ended = false;
        while (i < text.size() && text[i] != U'\n') {
            const float w = advance(text[i]);
            if (text[i] == U' ') {
                lastBreak = i;
                // Taken before the space is added, so a line broken here does not count it.
                widthAtBreak = lineWidth;
            }
            // A line takes at least one character, however narrow the limit, or the loop would not
            // move on. Spaces may hang over the edge. With characters 10 wide and a width of 35,
            // "ab cd" overflows at the c and breaks at the space, giving "ab" with width 20 and
            // then "cd".
            if (lineWidth + w > limit && i > lineStart && text[i] != U' ') {
                if (lastBreak != std::u32string::npos) {
                    layout.lines.push_back({lineStart, lastBreak, widthAtBreak});
                    lineStart = lastBreak + 1;
                } else {
                    // One word longer than the line: it breaks where it must.
                    layout.lines.push_back({lineStart, i, lineWidth});
                    // Nothing is skipped, as the character that did not fit starts the next line.
                    lineStart = i;
                }
                ended = true;
                break;
            }
            lineWidth += w;
            ++i;
        }
        // The broken line is already stored; what follows is for lines ended by a line break or by
        // the end of the text.
        if (ended) {
            continue;
        }
        // Trailing spaces take no room at the end of a line.
        std::size_t end = i;
        float trimmed = lineWidth;
        while (end > lineStart && text[end - 1] == U' ') {
            --end;
            trimmed -= advance(U' ');
        }
        layout.lines.push_back({lineStart, end, trimmed});
        if (i >= text.size()) {
            break;
        }
        lineStart = i + 1;
    }
    const float lineHeight = atlas.LineHeight(face) * k;
    const float glyphHeight = (atlas.Ascent(face) - atlas.Descent(face)) * k;
    // The first line counts its glyph height and each further one a full line height, so the gap
    // below the last line is left out. Glyph height 48 and line height 56 give 48 + 2 * 56 = 160
    // for three lines.
    layout.blockHeight =
        layout.lines.empty() ? 0.0f
                             : glyphHeight + lineHeight * static_cast<float>(layout.lines.size() - 1);
    layout.fits = layout.blockHeight <= height + 0.5f;
    // The widths need checking even with wrapping on, since a single character can be wider than
    // the rectangle.
    for (const auto& line : layout.lines) {
        layout.fits = layout.fits && line.width <= width + 0.5f;
    }
    return layout;
}

// Only the last batch can grow. Joining an earlier one with the same texture would move its shapes
// behind those drawn since. Call it before adding vertices, because a new batch starts at the
// layer's current vertex count. The reference holds until the next batch is added.
UiBatch& InterfaceBuilder::BatchFor(const std::shared_ptr<Texture>& texture, UiLayer& layer) {
    if (layer.batches.empty() || layer.batches.back().texture != texture) {
        layer.batches.push_back(
            UiBatch{texture, static_cast<std::uint32_t>(layer.vertices.size()), 0});
    }
    return layer.batches.back();
}

// Cuts the outline into triangles that share points[0], so four points give two triangles and six
// vertices. That suits convex outlines, and those of RadialFill because they begin with the
// centre. A clipped outline with fewer than three points draws nothing.
void InterfaceBuilder::EmitFan(const std::vector<Vector2>& points, const Rect& rect, Rgba color,
                               const std::shared_ptr<Texture>& picture, UiLayer& layer) {
    if (points.size() < 3) {
        return;
    }
    const FontAtlas& atlas = Atlas();
    const std::shared_ptr<Texture>& texture = picture ? picture : atlas.GetTexture();
    UiBatch& batch = BatchFor(texture, layer);
    auto vertex = [&](Vector2 p) {
        float u = atlas.WhiteU();
        float v = atlas.WhiteV();
        // Coordinates are measured over the whole rectangle and not the cut outline, so a partly
        // filled image uncovers its picture instead of squeezing it. Without a picture all
        // vertices sample the white block and show the plain colour.
        if (picture) {
            u = rect.width > 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
            v = rect.height > 0.0f ? 1.0f - (p.y - rect.y) / rect.height : 0.0f;
        }
        layer.vertices.push_back({p.x, p.y, u, v, color.r, color.g, color.b, color.a});
    };
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        vertex(points[0]);
        vertex(points[i]);
        vertex(points[i + 1]);
        batch.vertexCount += 3;
    }
}

void InterfaceBuilder::EmitQuad(Rect r, float u0, float v0, float u1, float v1, Rgba color,
                                const std::shared_ptr<Texture>& texture, UiLayer& layer) {
    UiBatch& batch = BatchFor(texture, layer);
    AppendQuad(r, u0, v0, u1, v1, color, layer.vertices);
    // AppendQuad adds two triangles; the count must match or the batch would draw too few or too
    // many.
    batch.vertexCount += 6;
}

void InterfaceBuilder::EmitImage(const Image& image, const ScreenFrame& frame, UiLayer& layer) {
    if (image.GetRectTransform() == nullptr) {
        return;
    }
    const Rect rect = frame.ScreenRect();
    const Rgba color = ToRgba(image.GetColor());
    if (rect.width <= 0.0f || rect.height <= 0.0f || color.a <= 0.0f) {
        return;
    }
    // Stays null for an image without a sprite, and EmitFan then draws it in its plain colour.
    std::shared_ptr<Texture> picture;
    if (!image.Sprite().empty()) {
        picture = engine_.Service<PictureLibrary>().Find(image.Sprite());
    }
    const bool filled = image.GetType() == Image::Type::Filled;
    const float fill = filled ? image.FillAmount() : 1.0f;
    if (fill <= 0.0f) {
        return;
    }
    // A radial fill below 1 has square corners; a full one goes on to the rounded outline below.
    if (filled && image.GetFillMethod() == Image::FillMethod::Radial360 && fill < 1.0f) {
        RadialFill(rect, fill, points_);
        EmitFan(points_, rect, color, picture, layer);
        return;
    }
    // The radius is scaled to the screen and held to half the shorter side: 16 on a 100 by 20
    // rectangle becomes 10.
    const float radius = std::min(image.CornerRadius() * std::fabs(frame.scale.x),
                                  0.5f * std::min(rect.width, rect.height));
    RoundedRect(rect, radius, points_);
    // Cutting comes after rounding, so the filled end keeps its round corners and the cut is
    // straight. With y 10, height 40 and fill 0.25, a vertical fill keeps what lies below y 20.
    if (filled && fill < 1.0f) {
        if (image.GetFillMethod() == Image::FillMethod::Vertical) {
            const float top = rect.y + fill * rect.height;
            Clip(points_, [top](Vector2 p) { return top - p.y; });
        } else {
            const float right = rect.x + fill * rect.width;
            Clip(points_, [right](Vector2 p) { return right - p.x; });
        }
    }
    EmitFan(points_, rect, color, picture, layer);
}

// Laying out a text is the costly part, so its vertices are kept and made again only when
// something they depend on has changed.
void InterfaceBuilder::EmitText(const Text& text, const ScreenFrame& frame, UiLayer& layer) {
    const Rgba color = ToRgba(text.GetColor());
    if (text.GetRectTransform() == nullptr || text.GetText().empty() || color.a <= 0.0f) {
        return;
    }
    const FontAtlas& atlas = Atlas();
    const FontAtlas::Face face = FaceOf(text.Font());
    if (!atlas.HasFace(face)) {
        return;
    }
    const Rect rect = frame.ScreenRect();
    const float scale = std::fabs(frame.scale.y);
    if (scale <= 0.0f) {
        return;
    }
    // Keyed by address. A new entry holds an empty text, which cannot equal the text here because
    // empty ones have returned above, so a first drawing is laid out. The stamp saves the entry
    // from the clean-up at the end of Build.
    DrawnText& drawn = drawnTexts_[&text];
    drawn.drawnIn = builds_;
    // Everything LayOutText reads from the text or is given must be compared here and stored
    // below. A value left out would keep old vertices on the screen after it changes.
    const bool same = drawn.text == text.GetText() && drawn.fontSize == text.FontSize() &&
                      drawn.minSize == text.MinSize() &&
                      drawn.face == static_cast<int>(face) &&
                      drawn.alignment == static_cast<int>(text.Alignment()) &&
                      drawn.wrap == text.Wrap() && drawn.bestFit == text.BestFit() &&
                      drawn.color == color && drawn.rect.x == rect.x && drawn.rect.y == rect.y &&
                      drawn.rect.width == rect.width && drawn.rect.height == rect.height &&
                      drawn.scale == scale;
    if (!same) {
        drawn.text = text.GetText();
        drawn.fontSize = text.FontSize();
        drawn.minSize = text.MinSize();
        drawn.face = static_cast<int>(face);
        drawn.alignment = static_cast<int>(text.Alignment());
        drawn.wrap = text.Wrap();
        drawn.bestFit = text.BestFit();
        drawn.color = color;
        drawn.rect = rect;
        drawn.scale = scale;
        drawn.vertices.clear();
        LayOutText(text, rect, scale, color, drawn.vertices);
    }
    // A text of spaces alone has no vertices and must not open an empty batch.
    if (drawn.vertices.empty()) {
        return;
    }
    // Every glyph is on the atlas: one run of the batch.
    UiBatch& batch = BatchFor(atlas.GetTexture(), layer);
    // Copied and not moved, since the layer is cleared for each build while the kept vertices
    // serve the next one.
    layer.vertices.insert(layer.vertices.end(), drawn.vertices.begin(), drawn.vertices.end());
    batch.vertexCount += static_cast<std::uint32_t>(drawn.vertices.size());
}

void InterfaceBuilder::LayOutText(const Text& text, const Rect& rect, float scale, Rgba color,
                                  std::vector<UiVertex>& out) {
    const FontAtlas& atlas = Atlas();
    const FontAtlas::Face face = FaceOf(text.Font());
    const std::u32string characters = DecodeUtf8(text.GetText());
    TextLayout layout = Layout(characters, face, static_cast<float>(text.FontSize()) * scale,
                               rect.width, rect.height, text.Wrap());
    if (text.BestFit() && !layout.fits) {
        // The largest size that fits, found by halving the range of whole sizes.
        int low = std::min(text.MinSize(), text.FontSize());
        int high = text.FontSize() - 1;
        // The smallest size is laid out first and used even when it does not fit, so the text is
        // still drawn.
        TextLayout best = Layout(characters, face, static_cast<float>(low) * scale, rect.width,
                                 rect.height, text.Wrap());
        while (low < high) {
            // Rounded up so that the range shrinks at each step: with 10 and 11 left, mid is 11,
            // while rounding down would give 10 and repeat for ever when it fits. From 10 to 19
            // the first trial is 15.
            const int mid = (low + high + 1) / 2;
            TextLayout trial = Layout(characters, face, static_cast<float>(mid) * scale,
                                      rect.width, rect.height, text.Wrap());
            if (trial.fits) {
                low = mid;
                best = std::move(trial);
            } else {
                high = mid - 1;
            }
        }
        layout = std::move(best);
    }
    const float k = layout.pixelSize / FontAtlas::kBakedSize;
    const float ascent = atlas.Ascent(face) * k;
    const float lineHeight = atlas.LineHeight(face) * k;
    // The values run row by row, three to a row: 5 is column 2 and row 1, right and middle.
    const auto anchor = static_cast<int>(text.Alignment());
    const int column = anchor % 3;  // left, centre, right
    const int row = anchor / 3;     // upper, middle, lower
    // The y of the block's upper edge, from which lines go down. In a rectangle at y 0 with height
    // 100, a block 40 high starts at 100, 70 or 40 for upper, middle and lower.
    float top = rect.y + rect.height;
    if (row == 1) {
        top = rect.y + 0.5f * (rect.height + layout.blockHeight);
    } else if (row == 2) {
        top = rect.y + layout.blockHeight;
    }
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
        const TextLayout::Line& line = layout.lines[l];
        float x = rect.x;
        if (column == 1) {
            x = rect.x + 0.5f * (rect.width - line.width);
        } else if (column == 2) {
            x = rect.x + rect.width - line.width;
        }
        // Line starts and baselines sit on whole pixels to keep the text sharp; the steps between
        // glyphs keep their fractions, so the line width stays as measured.
        x = std::round(x);
        const float baseline = std::round(top - ascent - lineHeight * static_cast<float>(l));
        for (std::size_t i = line.first; i < line.end; ++i) {
            const FontAtlas::Glyph* glyph = GlyphOf(atlas, face, characters[i]);
            // Skipped without moving the pen, as Layout gave it no width either.
            if (glyph == nullptr) {
                continue;
            }
            // A glyph without area adds no quad but still moves the pen.
            if (glyph->x1 > glyph->x0 && glyph->y1 > glyph->y0) {
                // Glyph corners have y down from the baseline, so the bottom is baseline - y1.
                // With y0 -30, y1 0, k 0.5 and the baseline at 100, the quad starts at 100 and is
                // 15 high.
                const Rect quad{x + glyph->x0 * k, baseline - glyph->y1 * k,
                                (glyph->x1 - glyph->x0) * k, (glyph->y1 - glyph->y0) * k};
                AppendQuad(quad, glyph->u0, glyph->v0, glyph->u1, glyph->v1, color, out);
            }
            x += glyph->advance * k;
        }
    }
}

// An object's graphics come before its children, and children go in order, so later ones are drawn
// on top. Returning early leaves out the whole subtree.
void InterfaceBuilder::EmitTree(const SceneObject& object, const ScreenFrame& frame,
                                const Canvas& canvas, UiLayer& layer) {
    if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) {
        return;
    }
    // A nested canvas that is enabled and has no order of its own is drawn here as part of this
    // one. The canvas being drawn is let through, or the walk would stop at its own object.
    if (const Canvas* own = object.GetComponent<Canvas>(); own != nullptr && own != &canvas) {
        if (!own->Enabled() || SortsOnItsOwn(*own)) {
            return;  // hidden, or drawn in its own place in the order
        }
    }
    for (const Graphic* graphic : object.GetComponents<Graphic>()) {
        if (!graphic->IsActiveAndEnabled()) {
            continue;
        }
        // Other kinds of graphic draw nothing, but their children are still walked.
        if (const auto* image = dynamic_cast<const Image*>(graphic)) {
            EmitImage(*image, frame, layer);
        } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            EmitText(*text, frame, layer);
        }
    }
    // A child's frame, as RectTransform::GetScreenFrame works it out from the top: under a
    // canvas every rectangle transform places its object in its parent's frame; an object
    // without one shares its parent's.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        const SceneObject& child = object.Child(i);
        const RectTransform* rect = child.GetComponent<RectTransform>();
        EmitTree(child, rect != nullptr ? rect->FrameIn(frame) : frame, canvas, layer);
    }
}

// ShownCanvases lists the canvases for which this holds and EmitTree stops at them, so both must
// ask the same question or a canvas would be drawn twice or not at all.
bool InterfaceBuilder::SortsOnItsOwn(const Canvas& canvas) {
    return canvas.IsRootCanvas() || canvas.OverrideSorting();
}

void InterfaceBuilder::CollectCanvases(Engine& engine, std::vector<const Canvas*>& into) {
    into.clear();
    engine.Scenes().ForEachLoadedScene([&](Scene& scene) {
        scene.ForEachObject([&](SceneObject& object) {
            if (const Canvas* canvas = object.GetComponent<Canvas>()) {
                into.push_back(canvas);
            }
        });
    });
}

void InterfaceBuilder::PickShown(const std::vector<const Canvas*>& canvases, std::vector<const Canvas*>& shown) {
    shown.clear();
    for (const Canvas* canvas : canvases) {
        const SceneObject& object = canvas->GetSceneObject();
        if (!object.ActiveInHierarchy() || object.IsBeingDestroyed() || !canvas->IsActiveAndEnabled() ||
            !SortsOnItsOwn(*canvas)) {
            continue;
        }
        // A canvas under a disabled one shows nothing.
        bool underDisabled = false;
        for (const SceneObject* up = object.Parent(); up != nullptr && !underDisabled; up = up->Parent()) {
            const Canvas* above = up->GetComponent<Canvas>();
            underDisabled = above != nullptr && !above->Enabled();
        }
        if (!underDisabled) {
            shown.push_back(canvas);
        }
    }
    std::stable_sort(shown.begin(), shown.end(), [](const Canvas* a, const Canvas* b) {
        return a->EffectiveSortingOrder() < b->EffectiveSortingOrder();
    });
}

std::vector<const Canvas*> InterfaceBuilder::ShownCanvases(Engine& engine) {
    std::vector<const Canvas*> canvases;
    CollectCanvases(engine, canvases);
    std::vector<const Canvas*> shown;
    PickShown(canvases, shown);
    return shown;
}

void InterfaceBuilder::Build(const std::vector<const SceneObject*>& cameraObjects,
                             RenderFrame& frame) {
    ++builds_;
    frame.overlay.vertices.clear();
    frame.overlay.batches.clear();
    for (CameraPass& pass : frame.cameras) {
        pass.canvases.vertices.clear();
        pass.canvases.batches.clear();
    }
    // The canvases of the loaded scenes, found again only when their shape changed (an object
    // or component made or gone, a parent changed, a scene loaded); which of them show, and in
    // what order, is read every frame.
    if (!canvasesKnown_ || canvasesAt_ != HierarchyEdits::Count()) {
        CollectCanvases(engine_, canvases_);
        canvasesAt_ = HierarchyEdits::Count();
        canvasesKnown_ = true;
    }
    PickShown(canvases_, shown_);
    for (const Canvas* canvas : shown_) {
        UiLayer* layer = &frame.overlay;
        if (const SceneObject* camera = canvas->RootCanvas().RenderCamera().Get()) {
            for (std::size_t i = 0; i < cameraObjects.size(); ++i) {
                if (cameraObjects[i] == camera) {
                    layer = &frame.cameras[i].canvases;
                }
            }
        }
        const SceneObject& top = canvas->GetSceneObject();
        const RectTransform* rect = top.GetComponent<RectTransform>();
        EmitTree(top, rect != nullptr ? rect->GetScreenFrame() : canvas->RootFrame(), *canvas,
                 *layer);
    }
    // A text that was not drawn this time may be gone: its entry goes with the frame.
    std::erase_if(drawnTexts_, [this](const auto& entry) { return entry.second.drawnIn != builds_; });
}

}  // namespace engine::render
