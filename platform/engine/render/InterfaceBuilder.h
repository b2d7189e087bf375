#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/render/FontAtlas.h"
#include "platform/engine/render/RenderFrame.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/ScreenFrame.h"
#include "platform/engine/ui/Text.h"

namespace engine {
class Canvas;
class Engine;
class Image;
class SceneObject;
}  // namespace engine

namespace engine::render {

// Lines of a text laid out in a rectangle (screen pixels, y up).
struct TextLayout {
    struct Line {
        std::size_t first = 0;  // into the decoded characters
        std::size_t end = 0;
        float width = 0.0f;
    };
    float pixelSize = 0.0f;
    std::vector<Line> lines;
    float blockHeight = 0.0f;
    bool fits = true;
};

// Turns the canvases and their images and texts into interface triangles, canvases in
// sorting order. Plain rectangles and text share the font atlas, so they batch together; a
// picture breaks the batch.
class InterfaceBuilder {
public:
    explicit InterfaceBuilder(Engine& engine);
    ~InterfaceBuilder();

    // `cameraObjects[i]` is the object of the camera that draws `frame.cameras[i]`: canvases
    // bound to it draw in that pass; the others over the screen.
    void Build(const std::vector<const SceneObject*>& cameraObjects, RenderFrame& frame);

    // The canvases that draw on their own, in the order they draw: active, enabled, not under
    // a disabled canvas, and either a root canvas or one that overrides its sorting.
    static std::vector<const Canvas*> ShownCanvases(Engine& engine);
    // Every canvas of the loaded scenes, in the scenes' order; and those of them that show, in
    // the order they draw.
    static void CollectCanvases(Engine& engine, std::vector<const Canvas*>& into);
    static void PickShown(const std::vector<const Canvas*>& canvases, std::vector<const Canvas*>& shown);
    // A root canvas, or a nested one that overrides its sorting: it draws on its own, not as
    // part of the canvas above it.
    static bool SortsOnItsOwn(const Canvas& canvas);
    // The font atlas, shared by every engine of the process (baked once).
    static const FontAtlas& Atlas();
    // How `text` lays out at `pixelSize` in a rectangle `width` wide and `height` high.
    static TextLayout Layout(const std::u32string& text, FontAtlas::Face face, float pixelSize,
                             float width, float height, bool wrap);

private:
    // `frame` is the object's own screen frame: each level of the tree works out its
    // children's from it, so no element walks up to its canvas again.
    void EmitTree(const SceneObject& object, const ScreenFrame& frame, const Canvas& canvas,
                  UiLayer& layer);
    void EmitImage(const Image& image, const ScreenFrame& frame, UiLayer& layer);
    void EmitText(const Text& text, const ScreenFrame& frame, UiLayer& layer);
    // A polygon that is star-shaped around its first point, drawn as a fan from it.
    void EmitFan(const std::vector<Vector2>& points, const Rect& rect, Rgba color,
                 const std::shared_ptr<Texture>& picture, UiLayer& layer);
    void EmitQuad(Rect rect, float u0, float v0, float u1, float v1, Rgba color,
                  const std::shared_ptr<Texture>& texture, UiLayer& layer);
    UiBatch& BatchFor(const std::shared_ptr<Texture>& texture, UiLayer& layer);
    // The glyph quads of `text` laid out in `rect`, appended to `out`.
    static void LayOutText(const Text& text, const Rect& rect, float scale, Rgba color,
                           std::vector<UiVertex>& out);

    // What a text was last drawn as. Most texts draw the same from frame to frame (a label, a
    // caption, a counter between changes), so their quads are laid out again only when
    // something they depend on changed. Texts not drawn in a frame are forgotten after it.
    struct DrawnText {
        std::string text;
        int fontSize = 0;
        int minSize = 0;
        int face = 0;
        int alignment = 0;
        bool wrap = false;
        bool bestFit = false;
        Rgba color{};
        Rect rect{};
        float scale = 0.0f;
        std::vector<UiVertex> vertices;
        std::uint64_t drawnIn = 0;  // the Build that drew it last
    };

    Engine& engine_;
    std::vector<Vector2> points_;
    std::unordered_map<const Text*, DrawnText> drawnTexts_;
    std::uint64_t builds_ = 0;
    // Every canvas of the loaded scenes, in the scenes' order, as of `canvasesAt_`'s edit.
    std::vector<const Canvas*> canvases_;
    std::uint64_t canvasesAt_ = 0;
    bool canvasesKnown_ = false;
    std::vector<const Canvas*> shown_;
};

}  // namespace engine::render
