// The OpenGL device, drawing into a hidden window under the X server the test runs in (Xvfb
// with Mesa's software rasteriser in `make test`).

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/app/GraphicsQuality.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/NullDevice.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/gl/GlDevice.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/platform/engine/render/GlContext.h"

namespace {

using engine::render::PixelImage;

// The hidden window, the engine's Screen and the pixel sums in the tests take their size from
// these two, so a position worked out in screen units can be looked up directly in the picture
// read back.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr engine::render::Rgba kClear{0.0f, 0.0f, 1.0f, 1.0f};

// Gives the tests a real GL context, an engine and the device between them. The device is made by
// hand in SetUp and passed to the renderer, since it can be created only once the context is
// ready.
class GlDeviceTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, but TearDown still runs, so
    // TearDown has to cope with a renderer that was given no device.
    void SetUp() override {
        ASSERT_TRUE(context.Ready()) << context.Error();
        auto made = engine::render::gl::GlDevice::Create();
        ASSERT_TRUE(made.device) << made.error;
        engine.Service<engine::Screen>().SetSize(kWidth, kHeight);
        renderer().SetDevice(std::move(made.device));
    }
    // Takes the device away from the renderer while the GL context still exists, before the
    // fixture's members are destroyed.
    void TearDown() override { renderer().SetDevice(nullptr); }

    engine::render::Renderer& renderer() { return engine.Service<engine::render::Renderer>(); }

    engine::render::Camera& AddCamera() {
        engine::SceneObject& object = engine.CreateObject("Camera");
        return object.AddComponent<engine::render::Camera>([](engine::render::Camera& camera) {
            camera.clearFlags = engine::render::Camera::Clear::SolidColor;
            camera.backgroundColor = kClear;
        });
    }

    // The step has to come first: it runs the frame that draws the scene, and ReadPixels then
    // fetches the result. Changes made to the scene after the call show up in the next Draw.
    PixelImage Draw() {
        engine.Step(1.0f / 60.0f);
        return renderer().Device().ReadPixels();
    }

    // Declared before the engine on purpose: members are destroyed in reverse order, so the
    // context outlives the engine and whatever GL objects it still holds.
    rendertest::GlContext context{kWidth, kHeight};
    engine::Engine engine;
};

// Compares red, green and blue and leaves alpha out. The bytes are promoted to int before the
// subtraction, so a difference may be negative. With the default tolerance a blue of 247 passes
// for 255 and 246 does not.
bool Near(std::array<std::uint8_t, 4> pixel, int r, int g, int b, int tolerance = 8) {
    return std::abs(pixel[0] - r) <= tolerance && std::abs(pixel[1] - g) <= tolerance &&
           std::abs(pixel[2] - b) <= tolerance;
}

TEST_F(GlDeviceTest, RedCubeInFrontOfTheCameraFillsTheCentreAndLeavesTheCornersClear) {
    AddCamera();
    engine::SceneObject& cube = engine.CreateObject("Cube");
    cube.GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
    cube.AddComponent<engine::render::MeshRenderer>([](engine::render::MeshRenderer& r) {
        r.mesh = engine::render::MeshBuilder().Box({1.0f, 1.0f, 1.0f}).Build("Cube");
        // Unlit, because the scene has no light: the cube's colour on the screen then comes from
        // the material alone.
        r.material = engine::render::Material::Make(
            {.name = "Red", .color = {1.0f, 0.0f, 0.0f, 1.0f}, .lit = false});
    });
    const PixelImage image = Draw();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    const auto centre = image.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 40);
    EXPECT_LT(centre[2], 40);
    for (const auto& [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}}) {
        EXPECT_TRUE(Near(image.At(x, y), 0, 0, 255)) << x << "," << y;
    }
}

TEST_F(GlDeviceTest, ImageFilledToHalfCoversTheLeftHalfOfItsRectangle) {
    AddCamera();
    engine::SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::SceneObject& bar = canvas.CreateChild("Bar");
    bar.AddComponent<engine::RectTransform>([](engine::RectTransform& r) { r.SetSizeDelta({200.0f, 100.0f}); });
    bar.AddComponent<engine::Image>([](engine::Image& image) {
        image.SetColor(engine::Color::Green());
        image.SetType(engine::Image::Type::Filled);
        image.SetFillMethod(engine::Image::FillMethod::Horizontal);
        image.SetFillAmount(0.5f);
    });
    const PixelImage image = Draw();
    // The rectangle spans x 60..260 and y 70..170 (from the top) on a 320x240 screen.
    int green = 0;
    int total = 0;
    // The samples stay a little inside the rectangle: 18 rows of 98 columns, 1764 in all. The fill
    // ends at 60 + 0.5 * 200 = 160, so columns 158, 160 and 162 are not judged one by one, which
    // leaves room for how the edge is rasterised.
    for (int y = 75; y < 165; y += 5) {
        for (int x = 62; x < 258; x += 2) {
            ++total;
            const bool isGreen = Near(image.At(x, y), 0, 255, 0);
            green += isGreen ? 1 : 0;
            if (x < 158) {
                EXPECT_TRUE(isGreen) << x << "," << y;
            } else if (x > 162) {
                EXPECT_FALSE(isGreen) << x << "," << y;
            }
        }
    }
    // The columns from 62 to 158 are 49 of 98, exactly half. One column is worth about 0.01, so
    // the edge may be off by two sampled columns before this fails.
    EXPECT_NEAR(static_cast<double>(green) / total, 0.5, 0.03);
}

// The sun straight overhead, a white floor, and the camera looking down at the floor's middle
// from the side. With a box floating between the sun and the floor the middle is in its shadow
// (only the sky's light reaches it); without the box it is as bright as the floor around it.
// Each graphics quality that has shadows draws the shadow; LOW draws none. Seen from 7 m HIGH
// takes it from its near cascade, from 18 m (past the cascade) from the wide map.
TEST_F(GlDeviceTest, ABoxBetweenTheSunAndTheFloorCastsAShadowOnIt) {
    engine::render::Camera& camera = AddCamera();
    engine::SceneObject& sun = engine.CreateObject("Sun");
    sun.GetTransform().SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    sun.AddComponent<engine::render::Light>([](engine::render::Light& light) {
        // With the sky's influence off, the light keeps the colours set here. The ambient of 0.2
        // is what still reaches the shadow, and it has to stay well under the direct light for the
        // "less than half" check below to hold.
        light.followsSky = false;
        light.color = {1.0f, 1.0f, 1.0f, 1.0f};
        light.ambient = {0.2f, 0.2f, 0.2f, 1.0f};
        light.groundAmbient = {0.2f, 0.2f, 0.2f, 1.0f};
    });
    const auto white = engine::render::Material::Make({.name = "Floor", .color = {0.7f, 0.7f, 0.7f, 1.0f}});
    engine::SceneObject& floor = engine.CreateObject("Floor");
    floor.GetTransform().SetPosition({0.0f, -0.1f, 0.0f});
    floor.AddComponent<engine::render::MeshRenderer>([&](engine::render::MeshRenderer& r) {
        r.mesh = engine::render::MeshBuilder().Box({30.0f, 0.2f, 30.0f}).Build("Floor");
        r.material = white;
    });
    engine::SceneObject& box = engine.CreateObject("Box");
    box.GetTransform().SetPosition({0.0f, 1.5f, 0.0f});
    box.AddComponent<engine::render::MeshRenderer>([&](engine::render::MeshRenderer& r) {
        r.mesh = engine::render::MeshBuilder().Box({1.2f, 0.4f, 1.2f}).Build("Box");
        r.material = white;
    });
    // The real distances to the floor's middle are sqrt(36 + 9), about 6.7, and sqrt(324 + 9),
    // about 18.2.
    for (const float away : {6.0f, 18.0f}) {
    SCOPED_TRACE(away);
    // The view direction is the position negated, so the camera looks at the origin. The line of
    // sight crosses the box's height of 1.5 at half the distance, z = -3 or -9, clear of the box:
    // a dark middle is shadow and not the box itself.
    camera.GetTransform().SetPosition({0.0f, 3.0f, -away});
    camera.GetTransform().SetRotation(engine::Quaternion::LookRotation(engine::Vector3{0.0f, -3.0f, away}));
    // Where the floor's middle and a point 3 m to its side are on the screen.
    auto pixelOf = [&](engine::Vector3 world) {
        const auto frame = renderer().BuildFrame();
        const auto& pass = frame.cameras.at(0);
        const auto p = (pass.projection * pass.view).TransformPoint4(world);
        return std::pair{static_cast<int>((p[0] / p[3] * 0.5f + 0.5f) * kWidth),
                         static_cast<int>((0.5f - p[1] / p[3] * 0.5f) * kHeight)};
    };
    // The sun is vertical, so the shadow is about as wide as the box, 1.2. A point 3 to the side
    // lies well outside it.
    const auto [mx, my] = pixelOf({0.0f, 0.0f, 0.0f});
    const auto [sx, sy] = pixelOf({3.0f, 0.0f, 0.0f});
    ASSERT_GT(my, 0);
    ASSERT_LT(my, kHeight);
    auto& quality = engine.Service<engine::GraphicsQuality>();
    for (const auto level : {engine::GraphicsQuality::Level::High, engine::GraphicsQuality::Level::Medium,
                             engine::GraphicsQuality::Level::Low}) {
        quality.Set(level);
        // Both pictures are taken at the same quality and from the same place, so the box is the
        // one difference between them. It is left hidden at the end of a round and has to be
        // switched on again here.
        box.SetActive(true);
        const PixelImage shaded = Draw();
        box.SetActive(false);
        const PixelImage open = Draw();
        const int middleShaded = shaded.At(mx, my)[0];
        const int sideShaded = shaded.At(sx, sy)[0];
        const int middleOpen = open.At(mx, my)[0];
        const auto name = engine::GraphicsQuality::Name(level);
        EXPECT_NEAR(middleOpen, open.At(sx, sy)[0], 6) << name << ": the open floor is lit evenly";
        EXPECT_NEAR(sideShaded, middleOpen, 6) << name << ": beside the shadow the floor is as lit as ever";
        if (engine::GraphicsQuality::FiguresOf(level).shadows) {
            EXPECT_LT(middleShaded, middleOpen / 2) << name << ": the box's shadow falls on the floor";
        } else {
            EXPECT_NEAR(middleShaded, middleOpen, 6) << name << ": no shadows on LOW";
        }
        const auto frame = renderer().BuildFrame();
        const auto& shadow = frame.cameras.at(0).shadow;
        // The near cascade depends on the level and not on the distance: it is expected on HIGH
        // from 18 m too, where the shadow comes from the wide map. The box is hidden in this
        // frame.
        EXPECT_EQ(shadow.near.enabled, level == engine::GraphicsQuality::Level::High) << name;
    }
    }
}

}  // namespace
