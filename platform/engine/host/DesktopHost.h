#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/host/AudioOutput.h"
#include "platform/engine/host/FramePacer.h"

struct SDL_Window;

namespace engine {
class Engine;
}

namespace engine::host {

class HostOverlay;
class SdlEvents;

struct HostOptions {
    // The window's size in window coordinates; a fullscreen window takes the display's.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Wait for the display's refresh when swapping; the pacer still holds the game's rate.
    bool vsync = true;
    std::string title = "Dino Shooter";
    // Open a sound device (none: the game plays silent).
    bool sound = true;
};

// After the frame-th frame the window drew (counting from 1), its picture goes to path.
struct ScreenshotRequest {
    int frame = 0;
    std::filesystem::path path;
};

// The desktop host: an SDL window with an OpenGL 3.3 core context, resizable and high-DPI,
// that steps the same engine the headless runner steps. Each frame it
//   1. waits until the frame is due at the game's target frame rate (FramePacer) and measures
//      the real time since the previous frame;
//   2. turns the window's events into engine::Input (SdlEvents), keeps the Screen service at
//      the drawable size in pixels (so canvas scalers and everything that reads the screen
//      follow a resize), toggles fullscreen on F11 or Alt+Enter, and asks the application to
//      quit when the window is closed;
//   3. applies the cursor lock the game asks for (hidden, held in the window, relative
//      motion), never while the window is out of focus or an overlay covers the game;
//   4. lets the overlay (the pretend full-screen ad) update; while it covers, presses go to it
//      and nothing else reaches the game, which the engine holds still meanwhile;
//   5. steps the engine with the measured time (the renderer service draws with the GL
//      device the host installed), mixes the audio listener into the sound device's ring,
//      takes the screenshots due, and swaps.
// It ends when the application asked to quit or after the frames it was told to run.
class DesktopHost {
public:
    // Opens the window and its GL context. Null, with `error` set to one line, when there is
    // no display or no usable OpenGL: the caller then runs headless.
    static std::unique_ptr<DesktopHost> Open(const HostOptions& options, std::string& error);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Installs the GL device into the engine's renderer and sets the screen's size. False
    // (with `error`) when the GL device cannot be made.
    bool Attach(Engine& engine, std::string& error);
    // Something to put over the game (not owned; it must outlive the host's run).
    void SetOverlay(HostOverlay* overlay) { overlay_ = overlay; }
    void RequestScreenshot(ScreenshotRequest request);
    // Whether a screenshot is asked of the next frame drawn.
    bool ScreenshotDue() const;

    // Runs frames until a quit is requested, or `maxFrames` have run when it is above 0.
    // Returns the frames run.
    int Run(int maxFrames = 0);

    // One frame now, when something else paces the frames (a browser's animation frames,
    // WebHost): the real time since the previous frame is measured and nothing is waited for.
    // Nothing runs while paused.
    void FrameNow();
    // The window (a browser's canvas) follows the page: its size in the page's own units, drawn
    // at the device's pixel ratio.
    void FollowPageSize(int width, int height);
    // Paused as a phone pauses an app that goes out of sight (a hidden page): no frame runs, so
    // no game time passes and nothing is heard; every touch and key lets go, and the time away
    // is not a frame's when the game comes back.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // One frame of `seconds` played unseen and unheard: the window's events are read and the
    // overlay and the engine step, but nothing is drawn, mixed or photographed, and FramesRun
    // does not count it. A script fast-forwarding to the screen it wants to photograph.
    void StepUnseen(double seconds);

    bool Fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool fullscreen);
    // The drawable size in pixels.
    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    // Frames drawn since the window opened; screenshot frames count the same way.
    int FramesRun() const { return framesRun_; }
    const AudioOutput& Sound() const { return audio_; }
    SDL_Window* Window() const { return window_; }

private:
    DesktopHost() = default;
    void Frame(double realSeconds);
    // The part of a frame before the engine steps.
    void BeginFrame(double realSeconds);
    void PollEvents();
    void UpdateSize();
    void ApplyCursorLock();
    void TakeScreenshots();
    void Detach();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    Engine* engine_ = nullptr;
    std::unique_ptr<SdlEvents> events_;
    HostOverlay* overlay_ = nullptr;
    bool overlayCovered_ = false;
    bool overlayPointerDown_ = false;
    FramePacer pacer_;
    AudioOutput audio_;
    HostOptions options_;
    std::vector<ScreenshotRequest> screenshots_;
    int framesRun_ = 0;
    int pixelWidth_ = 1;
    int pixelHeight_ = 1;
    bool fullscreen_ = false;
    bool vsync_ = false;     // the swap waits for the display's refresh
    int refreshRate_ = 0;    // the display's, in hertz; 0 when it does not say
    bool focused_ = true;
    bool cursorLocked_ = false;  // the game asked SDL for the mouse
    bool lookHeld_ = false;      // ... and has it: mouse moves turn the view
    bool paused_ = false;
};

}  // namespace engine::host
