// The OpenGL device, drawing into a hidden window under the X server the test runs in (Xvfb
// with Mesa's software rasteriser in `make test`).

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/render/Camera.h"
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

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Neither the red cube nor the green bar contains blue, so the background cannot pass for either.
constexpr engine::render::Rgba kClear{0.0f, 0.0f, 1.0f, 1.0f};

class GlDeviceTest : public ::testing::Test {
protected:
    // The context is checked first because the device is created against the current one. A failed
    // ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(context.Ready()) << context.Error();
        auto made = engine::render::gl::GlDevice::Create();
        ASSERT_TRUE(made.device) << made.error;
        engine.Service<engine::Screen>().SetSize(kWidth, kHeight);
        renderer().SetDevice(std::move(made.device));
    }
    // Runs before the fixture's members are destroyed, so the device is given up while its GL
    // context still exists.
    void TearDown() override { renderer().SetDevice(nullptr); }

    engine::render::Renderer& renderer() { return engine.Service<engine::render::Renderer>(); }

    engine::render::Camera& AddCamera() {
        engine::SceneObject& object = engine.CreateObject("Camera");
        return object.AddComponent<engine::render::Camera>([](engine::render::Camera& camera) {
            camera.clearFlags = engine::render::Camera::Clear::SolidColor;
            camera.backgroundColor = kClear;
        });
    }

    // Advances the engine by one sixtieth of a second, then reads back the picture that the step
    // drew.
    PixelImage Draw() {
        engine.Step(1.0f / 60.0f);
        return renderer().Device().ReadPixels();
    }

    // Declared before the engine so that it is destroyed after it.
    rendertest::GlContext context{kWidth, kHeight};
    engine::Engine engine;
};

// Compares red, green and blue and ignores alpha. The bytes are promoted to int before the
// subtraction, so a difference below zero does not wrap.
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
        // Unlit, so the colour does not depend on a light, and this scene adds none.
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
    // The four corner pixels are (0,0), (319,0), (0,239) and (319,239); clear blue there shows
    // that the cube does not cover the whole screen.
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
    for (int y = 75; y < 165; y += 5) {
        // Takes 98 columns by 18 rows, 1764 samples, all inside the rectangle. The fill ends at 60
        // + 0.5 * 200 = 160, so the columns at 158, 160 and 162 are not judged one by one and
        // count only towards the share.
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
    // One column is about 0.01 of the samples, so the tolerance lets the edge be off by two
    // columns but not three.
    EXPECT_NEAR(static_cast<double>(green) / total, 0.5, 0.03);
}

}  // namespace
