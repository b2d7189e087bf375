// The desktop host in a real window, under the X server the test run provides (make test
// runs these under Xvfb with Mesa's software GL). Without a display they are skipped.
#include "platform/engine/host/DesktopHost.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/app/Application.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/host/HostOverlay.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/ui/CanvasScaler.h"

namespace {

using engine::host::DesktopHost;

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the host opens, so that the tests need no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        host = DesktopHost::Open({.width = 640, .height = 360, .vsync = false}, error);
        if (!host) {
            // Returns from SetUp with host still null. TearDown then resets an empty pointer,
            // which does nothing.
            GTEST_SKIP() << "no window: " << error;
        }
        ASSERT_TRUE(host->Attach(engine, error)) << error;
    }
    // Closes the host while the engine it was attached to still exists.
    void TearDown() override { host.reset(); }

    engine::LogCapture log;
    engine::Engine engine;
    std::unique_ptr<DesktopHost> host;
};

TEST_F(DesktopHostTest, TheScreenFollowsTheWindowAndAScreenshotIsAPng) {
    auto& screen = engine.Service<engine::Screen>();
    EXPECT_EQ(screen.Width(), host->PixelWidth());
    EXPECT_EQ(screen.Height(), host->PixelHeight());
    // Compares the 16:9 shape by cross-multiplying, which stays in whole numbers: 640 * 9 = 360 *
    // 16 = 5760. It also holds if the window has more pixels than the size asked for.
    EXPECT_EQ(host->PixelWidth() * 9, host->PixelHeight() * 16);
    int resizes = 0;
    screen.Resized.AddClosure([&resizes](int, int) { ++resizes; });
    auto& scaler = engine.CreateObject("Canvas").AddComponent<engine::CanvasScaler>(
        [](engine::CanvasScaler& s) {
            s.SetReferenceResolution({1920.0f, 1080.0f});
            // A match of 1 scales by height alone, so 360 pixels against the reference 1080 give a
            // factor of one third.
            s.SetMatchWidthOrHeight(1.0f);
        });
    EXPECT_FLOAT_EQ(scaler.ScaleFactor(), static_cast<float>(host->PixelHeight()) / 1080.0f);

    SDL_SetWindowSize(host->Window(), 800, 600);
    // The window manager may take a few frames to tell us.
    for (int i = 0; i < 60 && screen.Width() * 3 != screen.Height() * 4; ++i) {
        // Each call runs one frame so that the resize event can be picked up. The loop ends as
        // soon as the shape is 4:3, or after 60 frames, and then the check below fails.
        host->Run(1);
    }
    EXPECT_EQ(screen.Width() * 3, screen.Height() * 4);
    EXPECT_GE(resizes, 1);
    // The interface scales with the window.
    EXPECT_FLOAT_EQ(scaler.ScaleFactor(), static_cast<float>(screen.Height()) / 1080.0f);

    const auto shot = std::filesystem::path(testing::TempDir()) / "host-frame.png";
    // A picture left by an earlier run would otherwise pass for this one.
    std::filesystem::remove(shot);
    // Asks for a frame two ahead of the current count, which the three frames run next are enough
    // to reach.
    host->RequestScreenshot({host->FramesRun() + 2, shot});
    host->Run(3);
    std::ifstream png(shot, std::ios::binary);
    // 24 bytes reach just far enough: an 8-byte signature, the length and type of the first chunk,
    // then the width at offset 16 and the height at 20.
    std::string header(24, '\0');
    png.read(header.data(), 24);
    ASSERT_TRUE(png) << "no screenshot at " << shot;
    EXPECT_EQ(header.substr(1, 3), "PNG");
    auto bigEndian = [&header](std::size_t at) {
        // The casts matter because a plain char may be signed, and a byte of 128 or more would
        // then spread ones over the higher bits. Bytes 0, 0, 3, 32 give 3 * 256 + 32 = 800.
        return (static_cast<unsigned char>(header[at]) << 24) |
               (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) |
               static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), host->PixelWidth());
    EXPECT_EQ(bigEndian(20), host->PixelHeight());
}

TEST_F(DesktopHostTest, AQuitEndsTheRunAfterTheFrameAndTheTargetRateIsHonoured) {
    auto& application = engine.Service<engine::Application>();
    application.SetTargetFrameRate(30);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(host->Run(15), 15);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Fifteen frames have fourteen gaps between them, and a tenth is allowed for timing: 14 / 30 *
    // 0.9 = 0.42 s at the least.
    EXPECT_GT(seconds, 14.0 / 30.0 * 0.9) << "15 frames at 30 a second take half a second";
    // Game time moved on by the measured frame times.
    EXPECT_NEAR(engine.GetTime().RealTime(), seconds, 0.1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit is already queued, so of the 100 frames asked for one is run to its end and
    // counted, and the rest are dropped.
    EXPECT_EQ(host->Run(100), 1);
    EXPECT_TRUE(application.IsQuitRequested());
}

// Counts the seconds it was given: an overlay moves on with unseen frames too.
struct Clockwork : engine::host::HostOverlay {
    double seconds = 0.0;
    void Update(double realSeconds) override { seconds += realSeconds; }
    bool Covers() const override { return false; }
    void PointerDown(engine::Vector2) override {}
    void PointerUp(engine::Vector2) override {}
};

TEST_F(DesktopHostTest, UnseenFramesStepTheGameAndTheOverlayButDrawNothing) {
    Clockwork overlay;
    host->SetOverlay(&overlay);
    // These two drawn frames reach the overlay as well, which is why its total below is a little
    // over two seconds.
    host->Run(2);
    auto& renderer = engine.Service<engine::render::Renderer>();
    // Taken after the drawn frames, so that what follows measures the unseen ones alone.
    const int drawn = renderer.FramesRendered();
    const int framesRun = host->FramesRun();
    const double gameTime = engine.GetTime().RealTime();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 120; ++i) {
        // The length is given, not measured: 120 steps of 1/60 s make 2 s of game time however
        // quickly the loop runs.
        host->StepUnseen(1.0 / 60.0);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(renderer.FramesRendered(), drawn) << "nothing was drawn";
    EXPECT_EQ(host->FramesRun(), framesRun) << "unseen frames are not counted as drawn";
    EXPECT_NEAR(engine.GetTime().RealTime() - gameTime, 2.0, 1e-6);
    EXPECT_LT(seconds, 2.0) << "two seconds of game time, unseen, go faster than the clock";
    // 2 s unseen plus two frames of about 1/60 s. The tolerance is wide because those two were
    // measured and vary with the machine.
    EXPECT_NEAR(overlay.seconds, 2.0 + 2.0 / 60.0, 0.3);

    // The next frame drawn is an ordinary one: the time spent unseen is not one long frame.
    host->Run(1);
    EXPECT_EQ(renderer.FramesRendered(), drawn + 1);
    // What remains after taking off the 2 unseen seconds is the length of this one frame.
    EXPECT_LT(engine.GetTime().RealTime() - gameTime - 2.0, 0.1);
    // The overlay is a local variable and the host lives on until TearDown, so the host must let
    // go of it here.
    host->SetOverlay(nullptr);
}

// Covers the game while `covering`: the presses go to it, never to the game.
struct Cover : engine::host::HostOverlay {
    bool covering = true;
    int downs = 0;
    int ups = 0;
    void Update(double) override {}
    bool Covers() const override { return covering; }
    void PointerDown(engine::Vector2) override { ++downs; }
    void PointerUp(engine::Vector2) override { ++ups; }
};

TEST_F(DesktopHostTest, AnOverlaySwallowsPressesAndTheCursorLockWaitsForIt) {
    Cover cover;
    host->SetOverlay(&cover);
    auto& input = engine.Service<engine::Input>();
    input.SetCursorLocked(true);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;
    press.button.y = 100;
    host->Run(1);  // the overlay comes up
    // SDL copies the event into its queue, so the same struct can be changed into the release and
    // pushed again.
    SDL_PushEvent(&press);
    press.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&press);
    host->Run(2);
    // One press and one release arrived at the overlay, so the events were delivered and the
    // game's untouched input below is not just a sign that nothing came.
    EXPECT_EQ(cover.downs, 1);
    EXPECT_EQ(cover.ups, 1);
    EXPECT_FALSE(input.MouseButtonHeld(engine::MouseButton::Left));
    EXPECT_FALSE(input.PointerHeld(0));
    // Asks SDL for the mode really in force, since the call on Input above is only a request for
    // the lock.
    EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "no lock under an overlay";
    host->SetOverlay(nullptr);
}

}  // namespace
