// The interface's triangles: images with their fills and corners, text placed, wrapped and
// fitted, canvases in their order, and batches that only a picture breaks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/NullDevice.h"
#include "platform/engine/render/PictureLibrary.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {

using engine::Image;
using engine::render::UiLayer;
using engine::render::UiVertex;

// Starts inside out, so the first vertex replaces all four limits. For a layer without vertices it
// stays that way, with minX above maxX and an area of 0.
struct Bounds {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    float area = 0.0f;
};

// Reads the vertices three at a time as separate triangles and adds up half the absolute cross
// product, so the winding does not matter. The corners (300,250), (500,250), (500,350) give 0.5 *
// 200 * 100 = 10000, half of the usual element. Overlapping triangles would count twice, so the
// sum is the covered area only while they do not overlap.
Bounds Measure(const UiLayer& layer) {
    Bounds b;
    // Written as i + 2 < size because the size is unsigned: size - 2 would wrap round to a huge
    // number for an empty layer.
    for (std::size_t i = 0; i + 2 < layer.vertices.size(); i += 3) {
        const UiVertex& p = layer.vertices[i];
        const UiVertex& q = layer.vertices[i + 1];
        const UiVertex& r = layer.vertices[i + 2];
        b.area += 0.5f * std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
        for (const UiVertex* v : {&p, &q, &r}) {
            b.minX = std::min(b.minX, v->x);
            b.maxX = std::max(b.maxX, v->x);
            b.minY = std::min(b.minY, v->y);
            b.maxY = std::max(b.maxY, v->y);
        }
    }
    return b;
}

// Draws through the NullDevice, which keeps the last frame it was given. The tests can therefore
// check exact triangles and batches without a window or a GL context.
class InterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Service<engine::Screen>().SetSize(800, 600);
        engine.Service<engine::render::Renderer>().SetDevice(
            std::make_unique<engine::render::NullDevice>());
    }

    // Without a render camera the canvas goes into the frame's overlay layer. A test that wants it
    // drawn with a camera sets that afterwards.
    engine::SceneObject& AddCanvas(int order = 0) {
        engine::SceneObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>([order](engine::Canvas& c) { c.SetSortingOrder(order); });
        return canvas;
    }
    // A 200x100 element in the middle of the 800x600 screen: x 300..500, y 250..350.
    engine::SceneObject& AddElement(engine::SceneObject& parent, engine::Vector2 size = {200, 100}) {
        engine::SceneObject& element = parent.CreateChild("Element");
        element.AddComponent<engine::RectTransform>([size](engine::RectTransform& r) { r.SetSizeDelta(size); });
        return element;
    }
    // Runs one frame and returns a reference to what the device kept of it, not a copy. The next
    // call may change what it refers to, so tests that compare two frames copy the vertices first.
    // The cast throws if the device is not a NullDevice.
    const engine::render::RenderFrame& Drawn() {
        engine.Step(1.0f / 60.0f);
        auto& renderer = engine.Service<engine::render::Renderer>();
        return dynamic_cast<engine::render::NullDevice&>(renderer.Device()).LastFrame();
    }

    engine::Engine engine;
};

TEST_F(InterfaceTest, FilledImagesCoverTheirShareOfTheRectangle) {
    struct Case {
        Image::FillMethod method;
        float fill;
        float area;
        float maxX;  // the right edge of what is drawn
        float maxY;
    };
    // A radial fill sweeps its share of the full turn from straight up, clockwise: in this
    // wide rectangle an eighth of a turn reaches x 450 along the top edge.
    const std::vector<Case> cases{
        {Image::FillMethod::Horizontal, 0.5f, 10000.0f, 400.0f, 350.0f},
        {Image::FillMethod::Horizontal, 1.0f, 20000.0f, 500.0f, 350.0f},
        {Image::FillMethod::Vertical, 0.25f, 5000.0f, 500.0f, 275.0f},
        {Image::FillMethod::Radial360, 0.5f, 10000.0f, 500.0f, 350.0f},
        {Image::FillMethod::Radial360, 0.125f, 1250.0f, 450.0f, 350.0f},
        {Image::FillMethod::Radial360, 0.8f, 16625.0f, 500.0f, 350.0f},
    };
    engine::SceneObject& canvas = AddCanvas();
    Image& image = AddElement(canvas).AddComponent<Image>([](Image& i) { i.SetType(Image::Type::Filled); });
    // One image goes through the cases in turn, so each change also has to reach the next frame.
    // At 0.8 the missing fifth is the 72 degrees left of straight up. It takes 2500 up to the top
    // left corner and about 875 below it on the left edge, where the sweep stops 32.5 above the
    // middle: 20000 - 3375 = 16625.
    for (const Case& c : cases) {
        image.SetFillMethod(c.method);
        image.SetFillAmount(c.fill);
        const Bounds b = Measure(Drawn().overlay);
        const std::string what = std::to_string(static_cast<int>(c.method)) + " at " + std::to_string(c.fill);
        EXPECT_NEAR(b.area, c.area, 2.0f) << what;
        EXPECT_NEAR(b.maxX, c.maxX, 0.01f) << what;
        EXPECT_NEAR(b.maxY, c.maxY, 0.01f) << what;
        // Up to half a turn a radial fill stays in the right half, so its left edge is the centre
        // line at 400. The other fills here reach the rectangle's left edge at 300.
        EXPECT_NEAR(b.minX, c.method == Image::FillMethod::Radial360 && c.fill <= 0.5f ? 400.0f : 300.0f, 0.01f) << what;
    }
    // An empty fill has to give no vertices at all, not triangles of zero area.
    image.SetFillAmount(0.0f);
    EXPECT_TRUE(Drawn().overlay.vertices.empty());
}

TEST_F(InterfaceTest, RoundedCornersCutTheCornersOnly) {
    engine::SceneObject& canvas = AddCanvas();
    AddElement(canvas).AddComponent<Image>([](Image& i) { i.SetCornerRadius(20.0f); });
    const Bounds b = Measure(Drawn().overlay);
    EXPECT_NEAR(b.minX, 300.0f, 0.01f);
    EXPECT_NEAR(b.maxY, 350.0f, 0.01f);
    // Four quarter circles of radius 20 leave (4 - pi) * 400, about 343, uncovered. The tolerance
    // of 25 allows for arcs built from straight edges and is still far too small for square
    // corners to pass.
    const float cut = (4.0f - 3.14159265f) * 20.0f * 20.0f;
    EXPECT_NEAR(b.area, 200.0f * 100.0f - cut, 25.0f);
}

TEST_F(InterfaceTest, CanvasesDrawInSortingOrderAndCameraCanvasesWithTheirCamera) {
    engine::SceneObject& camera = engine.CreateObject("Camera");
    camera.AddComponent<engine::render::Camera>();
    // The canvas of order 5 is made before the one of order 1, so drawing them in the order they
    // were made would fail the checks below.
    engine::SceneObject& top = AddCanvas(5);
    AddElement(top).AddComponent<Image>([](Image& i) { i.SetColor(engine::Color::Red()); });
    engine::SceneObject& bottom = AddCanvas(1);
    AddElement(bottom).AddComponent<Image>([](Image& i) { i.SetColor(engine::Color::Blue()); });
    engine::SceneObject& world = AddCanvas(0);
    world.GetComponent<engine::Canvas>()->SetRenderCamera(camera);
    AddElement(world).AddComponent<Image>([](Image& i) { i.SetColor(engine::Color::Green()); });

    const auto& frame = Drawn();
    ASSERT_FALSE(frame.overlay.vertices.empty());
    EXPECT_EQ(frame.overlay.vertices.front().b, 1.0f) << "the lower order first";
    EXPECT_EQ(frame.overlay.vertices.back().r, 1.0f) << "the higher order last, on top";
    ASSERT_EQ(frame.cameras.size(), 1u);
    ASSERT_FALSE(frame.cameras[0].canvases.vertices.empty());
    EXPECT_EQ(frame.cameras[0].canvases.vertices.front().g, 1.0f);
    for (const UiVertex& v : frame.overlay.vertices) {
        EXPECT_NE(v.g, 1.0f) << "the camera's canvas is not drawn over the screen again";
    }
    // Plain rectangles share the text's atlas: one batch for both overlay canvases.
    EXPECT_EQ(frame.overlay.batches.size(), 1u);
}

// The canvases shown follow every change between frames: made, switched off and on, hidden,
// nested and drawn with the canvas above or on their own, reordered, destroyed.
TEST_F(InterfaceTest, TheCanvasesShownFollowChangesBetweenFrames) {
    // Each canvas one 200x100 rectangle of its own colour; what a frame shows, in order.
    auto colours = [this] {
        std::string seen;
        const auto& vertices = Drawn().overlay.vertices;
        // A plain rectangle is two triangles, six vertices, so every sixth vertex starts a new one
        // and gives one letter. What is neither red nor green counts as blue, which holds only
        // while the canvases here use these three colours.
        for (std::size_t i = 0; i < vertices.size(); i += 6) {
            seen += vertices[i].r == 1.0f ? 'R' : vertices[i].g == 1.0f ? 'G' : 'B';
        }
        return seen;
    };
    engine::SceneObject& red = AddCanvas(1);
    AddElement(red).AddComponent<Image>([](Image& i) { i.SetColor(engine::Color::Red()); });
    // The steps capture these two by reference and fill them in when they run, so they are null
    // until their own step has been taken.
    engine::SceneObject* blue = nullptr;
    engine::Canvas* nested = nullptr;
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* shown;
    };
    // The steps build on one another: each starts from the state the one before left, so their
    // order cannot be changed freely.
    const std::vector<Step> steps{
        {"one canvas", [] {}, "R"},
        {"a second one made under it", [&] {
             blue = &AddCanvas(0);
             AddElement(*blue).AddComponent<Image>([](Image& i) { i.SetColor(engine::Color::Blue()); });
         }, "BR"},
        {"reordered", [&] { blue->GetComponent<engine::Canvas>()->SetSortingOrder(2); }, "RB"},
        {"switched off", [&] { red.GetComponent<engine::Canvas>()->SetEnabled(false); }, "B"},
        {"on again", [&] { red.GetComponent<engine::Canvas>()->SetEnabled(true); }, "RB"},
        {"hidden", [&] { blue->SetActive(false); }, "R"},
        {"shown", [&] { blue->SetActive(true); }, "RB"},
        {"a canvas nested in the red one, drawn with it", [&] {
             engine::SceneObject& inner = red.CreateChild("Inner");
             // Its order of 3 is above blue's 2, yet the step expects "RGB": a nested canvas is
             // drawn along with its parent and its own order does not count. Once
             // SetOverrideSorting is on, the 3 applies and green moves behind blue to "RBG".
             nested = &inner.AddComponent<engine::Canvas>([](engine::Canvas& c) { c.SetSortingOrder(3); });
             AddElement(inner).AddComponent<Image>([](Image& i) { i.SetColor(engine::Color::Green()); });
         }, "RGB"},
        {"the nested one on its own order", [&] { nested->SetOverrideSorting(true); }, "RBG"},
        {"the red one off, and the nested one under it", [&] { red.GetComponent<engine::Canvas>()->SetEnabled(false); }, "B"},
        {"the red one destroyed", [&] {
             // Red is switched on again before it is destroyed. Otherwise red and green would be
             // missing because the canvas was off, and the step would prove nothing about
             // destroying. Neither red nor nested may be used afterwards.
             red.GetComponent<engine::Canvas>()->SetEnabled(true);
             engine::Component::Destroy(red);
         }, "B"},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(colours(), step.shown) << step.what;
    }
}

TEST_F(InterfaceTest, TextIsPlacedWrappedAndFitted) {
    engine::SceneObject& canvas = AddCanvas();
    engine::Text& text = AddElement(canvas, {300, 200}).AddComponent<engine::Text>();
    // x 250..550, y 200..400
    text.SetFontSize(40);
    text.SetText("KILLS");
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    Bounds b = Measure(Drawn().overlay);
    ASSERT_GT(b.area, 0.0f) << "DejaVu Sans is installed with fonts-dejavu-core";
    // The middle of the drawn letters is compared with the middle of the rectangle. Glyphs do not
    // fill their line evenly, hence the slack, which is larger in height than in width.
    EXPECT_NEAR(0.5f * (b.minX + b.maxX), 400.0f, 4.0f);
    EXPECT_NEAR(0.5f * (b.minY + b.maxY), 300.0f, 8.0f);
    const float oneLineHeight = b.maxY - b.minY;

    text.SetAlignment(engine::TextAnchor::UpperLeft);
    b = Measure(Drawn().overlay);
    EXPECT_NEAR(b.minX, 250.0f, 5.0f);
    // The interface's y runs upwards, so the rectangle's top edge is 400 and text anchored at the
    // top has its highest point just below that.
    EXPECT_LE(b.maxY, 400.0f);
    EXPECT_GT(b.maxY, 380.0f);

    text.SetText("NO AD IS AVAILABLE RIGHT NOW TRY AGAIN LATER");
    b = Measure(Drawn().overlay);
    EXPECT_LE(b.maxX, 550.5f) << "wrapped inside the rectangle";
    // One line of capitals is about oneLineHeight tall, so a height above twice that cannot come
    // from a single line at the same font size.
    EXPECT_GT(b.maxY - b.minY, 2.0f * oneLineHeight) << "on several lines";

    text.SetWrap(false);
    b = Measure(Drawn().overlay);
    EXPECT_GT(b.maxX, 550.0f) << "one line, running past the rectangle";

    // At size 120 this sentence is far too large for the rectangle. Best fit has to shrink it,
    // with 10 as the lower limit, until the wrapped lines fit in both directions. Half a unit of
    // overhang is allowed on each side.
    text.SetFontSize(120);
    text.SetWrap(true);
    text.SetBestFit(true);
    text.SetMinSize(10);
    b = Measure(Drawn().overlay);
    EXPECT_GE(b.minX, 249.5f);
    EXPECT_LE(b.maxX, 550.5f);
    EXPECT_GE(b.minY, 199.5f);
    EXPECT_LE(b.maxY, 400.5f);
}

// Texts are laid out again only when something they depend on changed: a frame that draws
// them unchanged gives the same triangles, and every change shows in the next frame.
TEST_F(InterfaceTest, ATextKeepsItsTrianglesUntilItChangesAndThenFollowsTheChange) {
    engine::SceneObject& canvas = AddCanvas();
    engine::SceneObject& element = AddElement(canvas, {300, 100});
    engine::Text& text = element.AddComponent<engine::Text>();
    text.SetFontSize(40);
    text.SetText("FPS: 60");
    // A copy, because the frames drawn further down would otherwise change what it is compared
    // with.
    const std::vector<UiVertex> first = Drawn().overlay.vertices;
    ASSERT_FALSE(first.empty()) << "DejaVu Sans is installed with fonts-dejavu-core";
    // Compares exactly, without a tolerance: triangles that were kept have to be identical. The
    // sizes are checked first because std::equal reads as many vertices from b as a has.
    const auto same = [](const std::vector<UiVertex>& a, const std::vector<UiVertex>& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](const UiVertex& p, const UiVertex& q) {
                   return p.x == q.x && p.y == q.y && p.u == q.u && p.v == q.v && p.r == q.r &&
                          p.a == q.a;
               });
    };
    EXPECT_TRUE(same(Drawn().overlay.vertices, first));

    element.GetComponent<engine::RectTransform>()->SetAnchoredPosition({40.0f, 0.0f});
    Bounds moved = Measure(Drawn().overlay);
    // Moving there and back has to end in the first triangles again, so a shift must not leave a
    // trace in the text's layout.
    element.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, 0.0f});
    Bounds back = Measure(Drawn().overlay);
    EXPECT_NEAR(moved.minX - back.minX, 40.0f, 1.0f);
    EXPECT_TRUE(same(Drawn().overlay.vertices, first));

    text.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    const std::vector<UiVertex> red = Drawn().overlay.vertices;
    // A new colour keeps the number of triangles and changes what their vertices carry.
    ASSERT_EQ(red.size(), first.size());
    EXPECT_EQ(red.front().g, 0.0f);
    text.SetText("FPS: 59");
    // Compared with the red frame and not with the first, so that the changed text is the one
    // difference that can make this fail or pass.
    EXPECT_FALSE(same(Drawn().overlay.vertices, red));
    // A text gone from one frame is drawn afresh when it comes back.
    element.SetActive(false);
    EXPECT_TRUE(Drawn().overlay.vertices.empty());
    element.SetActive(true);
    EXPECT_FALSE(Drawn().overlay.vertices.empty());
}

TEST_F(InterfaceTest, PicturesAreNamedAndAnUnknownNameIsSaidOnce) {
    std::vector<std::string> lines;
    engine::Log::SetSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    auto picture = engine::render::Texture::Solid(10, 20, 30);
    engine.Service<engine::render::PictureLibrary>().Add("Coin", picture);
    engine::SceneObject& canvas = AddCanvas();
    AddElement(canvas).AddComponent<Image>([](Image& i) { i.SetSprite("Coin"); });
    AddElement(canvas).AddComponent<Image>([](Image& i) { i.SetSprite("Padlock"); });
    // The first frame is there to produce the message about the unknown name, the second to show
    // that it is not repeated.
    Drawn();
    const auto& frame = Drawn();
    // The sink holds a reference to the local lines, so it has to be replaced before the function
    // can return. It comes before the ASSERT for that reason: a failed one returns at once.
    engine::Log::SetSink(engine::Log::StandardErrorSink());
    // The coin's picture cannot share a batch with the plain rectangle that stands in for the
    // unknown "Padlock", which makes two.
    ASSERT_EQ(frame.overlay.batches.size(), 2u);
    EXPECT_EQ(frame.overlay.batches[0].texture, picture);
    const auto said = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Padlock") != std::string::npos;
    });
    EXPECT_EQ(said, 1);
}

// A picture added by its maker is drawn the first frame an image shows it, once, and kept; one
// no image shows is never drawn; a maker that draws nothing leaves a plain rectangle and one
// line; a picture added over a maker replaces it before it is drawn.
TEST_F(InterfaceTest, APictureFromItsMakerIsDrawnWhenFirstShownAndOnlyOnce) {
    std::vector<std::string> lines;
    engine::Log::SetSink([&lines](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    auto& library = engine.Service<engine::render::PictureLibrary>();
    auto coin = engine::render::Texture::Solid(200, 160, 40);
    int coinsDrawn = 0;
    int gemsDrawn = 0;
    int replacedDrawn = 0;
    // The makers count their own runs, so the test can tell a picture that was drawn again from
    // one that was kept.
    library.AddMaker("Coin", [&] {
        ++coinsDrawn;
        return coin;
    });
    library.AddMaker("Gem", [&] {
        ++gemsDrawn;
        return engine::render::Texture::Solid(0, 200, 200);
    });
    library.AddMaker("Blank", [] { return std::shared_ptr<engine::render::Texture>(); });
    library.AddMaker("Shield", [&] {
        ++replacedDrawn;
        return engine::render::Texture::Solid(1, 2, 3);
    });
    auto shield = engine::render::Texture::Solid(90, 90, 90);
    library.Add("Shield", shield);
    // A maker makes the name known at once, while the picture itself does not exist yet.
    EXPECT_TRUE(library.Has("Coin"));
    EXPECT_FALSE(library.Drawn("Coin"));

    engine::SceneObject& canvas = AddCanvas();
    engine::SceneObject& coinImage = AddElement(canvas);
    coinImage.AddComponent<Image>([](Image& i) { i.SetSprite("Coin"); });
    // Hidden before the first frame: an image that exists but is not shown must not set off its
    // maker.
    coinImage.SetActive(false);
    AddElement(canvas).AddComponent<Image>([](Image& i) { i.SetSprite("Blank"); });
    AddElement(canvas).AddComponent<Image>([](Image& i) { i.SetSprite("Shield"); });
    Drawn();
    EXPECT_EQ(coinsDrawn, 0) << "a hidden image's picture is drawn";
    EXPECT_FALSE(library.Drawn("Coin"));

    coinImage.SetActive(true);
    // Two frames with the coin visible: the first has to run the maker, the second has to use the
    // picture it returned.
    Drawn();
    const auto& frame = Drawn();
    engine::Log::SetSink(engine::Log::StandardErrorSink());
    EXPECT_EQ(coinsDrawn, 1);
    EXPECT_TRUE(library.Drawn("Coin"));
    EXPECT_EQ(library.Find("Coin"), coin);
    // Counted again after Find, which has to hand out the kept picture and not call the maker a
    // second time.
    EXPECT_EQ(coinsDrawn, 1);
    EXPECT_EQ(gemsDrawn, 0) << "a picture no image shows is drawn";
    EXPECT_EQ(replacedDrawn, 0) << "a replaced maker still ran";
    EXPECT_EQ(library.Find("Shield"), shield);
    // Looks for the coin's texture in any batch, so the test does not depend on how the other
    // images are batched or ordered.
    const bool coinBatch = std::any_of(frame.overlay.batches.begin(), frame.overlay.batches.end(),
                                       [&](const auto& batch) { return batch.texture == coin; });
    EXPECT_TRUE(coinBatch);
    const auto blank = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("\"Blank\"") != std::string::npos;
    });
    // The blank image was visible in three frames, so a single line also shows that its empty
    // result is remembered and not reported anew.
    EXPECT_EQ(blank, 1);
    EXPECT_EQ(library.Find("Blank"), nullptr);
}

}  // namespace
