#include "platform/engine/host/DesktopHost.h"

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "platform/engine/app/Application.h"
#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/host/DisplayLoss.h"
#include "platform/engine/host/HostOverlay.h"
#include "platform/engine/host/Screenshot.h"
#include "platform/engine/host/SdlEvents.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/media/AudioListener.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/gl/GlDevice.h"

namespace engine::host {

namespace {

// A variable that exists but is empty counts as not set, so an empty DISPLAY does not pass for a
// display.
bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Whether the mouse is the game's now. A browser grants the lock only at the player's next
// click on the page, and takes it back by itself on Esc, so there the page is asked every
// frame; on a desktop the lock holds from the moment SDL's relative mode is on.
bool PointerHeld() {
#if defined(__EMSCRIPTEN__)
    EmscriptenPointerlockChangeEvent status{};
    return emscripten_get_pointerlock_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isActive;
#else
    return true;
#endif
}

}  // namespace

std::unique_ptr<DesktopHost> DesktopHost::Open(const HostOptions& options, std::string& error) {
#if defined(__EMSCRIPTEN__)
    // A browser: the window is the page's canvas, always there.
    constexpr bool kBrowser = true;
#else
    constexpr bool kBrowser = false;
#endif
    // Without a display SDL would fall back to drawing off screen, which nobody sees; a
    // driver picked by hand (SDL_VIDEODRIVER) is taken as it is.
    if (!kBrowser && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("no display ({})", SDL_GetError());
        return nullptr;
    }
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !Set("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = fmt::format("no display (only SDL's {} video driver)", driver);
        return nullptr;
    }
#if !defined(__EMSCRIPTEN__)
    if (driver == "x11") {
        LogWhenTheDisplayIsLost();
    }
#endif
    // OpenGL 3.3 core on a desktop; in a browser WebGL2, which is OpenGL ES 3.0 (a core
    // context is refused there). The shaders build for both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        kBrowser ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kBrowser ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Taps on a touch screen come as fingers; the mouse events SDL would make up from them
    // are dropped by SdlEvents, and a mouse never pretends to be a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    auto host = std::unique_ptr<DesktopHost>(new DesktopHost());
    host->options_ = options;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    host->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, std::max(options.width, 1),
                                     std::max(options.height, 1), flags);
    if (host->window_ == nullptr) {
        error = fmt::format("no window ({})", SDL_GetError());
        return nullptr;
    }
    host->context_ = SDL_GL_CreateContext(host->window_);
    if (host->context_ == nullptr) {
        error = fmt::format("no {} context ({})", kBrowser ? "WebGL2" : "OpenGL 3.3 core",
                            SDL_GetError());
        return nullptr;
    }
    host->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(host->window_), 0), &mode) == 0) {
        host->refreshRate_ = mode.refresh_rate;
    }
    host->fullscreen_ = options.fullscreen;
    host->UpdateSize();
    return host;
}

// Tears down in reverse order of dependence: the renderer's device goes first while its context
// lives, then sound, context, window and SDL itself. The engine is not owned but is still used by
// Detach, so it must outlive the host.
DesktopHost::~DesktopHost() {
    for (const ScreenshotRequest& missed : screenshots_) {
        Log::Warningf("Screenshot of frame {} not taken: the window closed after frame {}",
                      missed.frame, framesRun_);
    }
    Detach();
    audio_.Close();
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Needs the context Open made current. The device is created before anything else is touched, so a
// failure leaves both the host and the engine as they were.
bool DesktopHost::Attach(Engine& engine, std::string& error) {
    auto made = render::gl::GlDevice::Create();
    if (!made.device) {
        error = made.error;
        return false;
    }
    engine_ = &engine;
    engine.Service<render::Renderer>().SetDevice(std::move(made.device));
    events_ = std::make_unique<SdlEvents>(engine.Service<Input>());
    // Called again now that events_ and engine_ are set: the call in Open could only record the
    // pixel size, while this one also passes it to the event translator and the Screen service.
    UpdateSize();
    if (options_.sound) {
        audio_.Open(AudioOutput::Settings{});
    }
    return true;
}

// A second call, or one on a host that was never attached, does nothing because engine_ is null.
void DesktopHost::Detach() {
    if (engine_ == nullptr) {
        return;
    }
    // The GL device frees its objects while the context is still current.
    if (auto* renderer = engine_->FindService<render::Renderer>()) {
        renderer->SetDevice(nullptr);
    }
    SDL_SetRelativeMouseMode(SDL_FALSE);
    engine_ = nullptr;
}

// Requests are matched by exact frame number, so one for a frame already drawn stays queued until
// the destructor reports it.
void DesktopHost::RequestScreenshot(ScreenshotRequest request) {
    screenshots_.push_back(std::move(request));
}

void DesktopHost::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Noticef("Fullscreen could not be {}: {}", fullscreen ? "entered" : "left",
                     SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    UpdateSize();
}

// Reads both sizes afresh from SDL, so calling it more than once for the same resize does no harm.
// Sizes are kept at 1 or more because they are used as divisors.
void DesktopHost::UpdateSize() {
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
    pixelWidth_ = std::max(pixelWidth_, 1);
    pixelHeight_ = std::max(pixelHeight_, 1);
    if (events_) {
        events_->SetWindowSize(windowWidth, windowHeight, pixelWidth_, pixelHeight_);
    }
    if (engine_ != nullptr) {
        auto& screen = engine_->Service<Screen>();
        screen.SetSize(pixelWidth_, pixelHeight_);
        float dpi = 0.0f;
        const int display = SDL_GetWindowDisplayIndex(window_);
        // The display's value is scaled by drawable pixels per window unit: at 96 dpi, a window
        // 1280 wide with 2560 pixels gives 192. If SDL knows no value, the Screen service keeps
        // the one it had.
        if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0) {
            screen.SetDpi(dpi * static_cast<float>(pixelWidth_) /
                          static_cast<float>(std::max(windowWidth, 1)));
        }
    }
}

int DesktopHost::Run(int maxFrames) {
    if (engine_ == nullptr) {
        return 0;
    }
    auto& application = engine_->Service<Application>();
    // The limit counts from this call: after 100 frames, Run(10) stops at 110 and returns 10.
    const int start = framesRun_;
    while (!application.IsQuitRequested() && (maxFrames <= 0 || framesRun_ - start < maxFrames)) {
        // The target is read again for each frame, so the game can change it while running. With
        // vertical sync on a 60 Hz display, a target of 60 leaves the waiting to the swap, while a
        // target of 30 makes the pacer sleep.
        const int rate = FramePacer::RateFor(application.TargetFrameRate());
        // With vertical sync at or below the rate asked for, the swap paces the frames.
        const bool displayPaces = vsync_ && refreshRate_ > 0 && rate >= refreshRate_;
        Frame(pacer_.BeginFrame(rate, !displayPaces));
    }
    return framesRun_ - start;
}

void DesktopHost::FrameNow() {
    if (engine_ == nullptr || paused_) {
        return;
    }
    const int rate = FramePacer::RateFor(engine_->Service<Application>().TargetFrameRate());
    Frame(pacer_.BeginFrame(rate, false));
}

void DesktopHost::FollowPageSize(int width, int height) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    if (width > 0 && height > 0 && (width != windowWidth || height != windowHeight)) {
        SDL_SetWindowSize(window_, width, height);
        UpdateSize();
    }
}

void DesktopHost::SetPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    if (paused && events_) {
        events_->ReleaseEverything();
    }
    if (!paused) {
        pacer_.Restart();  // the time away is no frame's
    }
}

void DesktopHost::Frame(double realSeconds) {
    BeginFrame(realSeconds);
    engine_->Step(static_cast<float>(realSeconds));
    audio_.Pump(engine_->Service<AudioListener>(), engine_->Held());
    // Counted before the screenshots are taken, since requests number the first frame 1. The
    // pixels are read before the swap, because OpenGL leaves the back buffer undefined after it.
    ++framesRun_;
    TakeScreenshots();
    SDL_GL_SwapWindow(window_);
}

void DesktopHost::StepUnseen(double seconds) {
    if (engine_ == nullptr) {
        return;
    }
    BeginFrame(seconds);
    auto& renderer = engine_->Service<render::Renderer>();
    // The renderer is held for this one step only; the flag has to come down again before the next
    // drawn frame.
    renderer.SetHeld(true);
    engine_->Step(static_cast<float>(seconds));
    renderer.SetHeld(false);
    // Without the restart, the next drawn frame would measure all the time spent here; now it gets
    // one nominal period instead.
    pacer_.Restart();
}

void DesktopHost::BeginFrame(double realSeconds) {
    PollEvents();
    if (overlay_ != nullptr) {
        overlay_->Update(realSeconds);
    }
    const bool covered = overlay_ != nullptr && overlay_->Covers();
    // Only the change from uncovered to covered releases input, so it happens once each time the
    // overlay comes up.
    if (covered && !overlayCovered_) {
        // Whatever was held when the overlay came up lets go (the releases reach the game
        // when it goes on), as a phone's touches end when another screen takes them.
        events_->ReleaseEverything();
    }
    overlayCovered_ = covered;
    ApplyCursorLock();
}

void DesktopHost::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (overlayCovered_ && overlay_ != nullptr) {
            // The overlay takes every press; only the window's own events go on.
            if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
                event.button.which != SDL_TOUCH_MOUSEID) {
                overlay_->PointerDown(events_->ToPixels(static_cast<float>(event.button.x),
                                                        static_cast<float>(event.button.y)));
                continue;
            }
            if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT &&
                event.button.which != SDL_TOUCH_MOUSEID) {
                overlay_->PointerUp(events_->ToPixels(static_cast<float>(event.button.x),
                                                      static_cast<float>(event.button.y)));
                continue;
            }
            if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP) {
                const Vector2 at{event.tfinger.x * static_cast<float>(pixelWidth_),
                                 (1.0f - event.tfinger.y) * static_cast<float>(pixelHeight_)};
                if (event.type == SDL_FINGERDOWN) {
                    overlay_->PointerDown(at);
                } else {
                    overlay_->PointerUp(at);
                }
                continue;
            }
            if (event.type != SDL_QUIT && event.type != SDL_WINDOWEVENT) {
                continue;
            }
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE && cursorLocked_) {
            // Esc always frees the cursor at once; the game pauses on the same key.
            SDL_SetRelativeMouseMode(SDL_FALSE);
            cursorLocked_ = false;
            lookHeld_ = false;
            events_->SetCursorLocked(false);
        }
        switch (events_->Translate(event)) {
            case HostAction::Quit:
                engine_->Service<Application>().Quit();
                break;
            case HostAction::Resized:
                UpdateSize();
                break;
            case HostAction::ToggleFullscreen:
                SetFullscreen(!fullscreen_);
                break;
            case HostAction::FocusLost:
                focused_ = false;
                break;
            case HostAction::FocusGained:
                focused_ = true;
                break;
            case HostAction::None:
                break;
        }
    }
}

void DesktopHost::ApplyCursorLock() {
    const bool wanted =
        engine_->Service<Input>().CursorLocked() && focused_ && !overlayCovered_;
    if (wanted != cursorLocked_) {
        if (SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE) != 0 && wanted) {
            return;  // the platform cannot lock it; the mouse keeps working as a pointer
        }
        if (!wanted) {
            // The cursor comes back where the crosshair was.
            int windowWidth = 0;
            int windowHeight = 0;
            SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
            SDL_WarpMouseInWindow(window_, windowWidth / 2, windowHeight / 2);
        }
        cursorLocked_ = wanted;
    }
    // The view follows the mouse only while the lock holds: until a browser grants it, the
    // mouse moves as a pointer and the view stays where it is.
    const bool held = cursorLocked_ && PointerHeld();
    if (held != lookHeld_) {
        lookHeld_ = held;
        events_->SetCursorLocked(held);
    }
}

bool DesktopHost::ScreenshotDue() const {
    for (const ScreenshotRequest& request : screenshots_) {
        // framesRun_ counts finished frames, so a request for frame 5 is due while it is 4.
        if (request.frame == framesRun_ + 1) {
            return true;
        }
    }
    return false;
}

void DesktopHost::TakeScreenshots() {
    for (auto it = screenshots_.begin(); it != screenshots_.end();) {
        if (it->frame != framesRun_) {
            ++it;
            continue;
        }
        const render::PixelImage shot = engine_->Service<render::Renderer>().Device().ReadPixels();
        if (shot.Empty()) {
            Log::Warningf("Screenshot {} not taken: the device keeps no pixels", it->path.string());
        } else if (auto failure = WritePng(it->path, shot.width, shot.height, shot.rgba)) {
            Log::Warningf("Screenshot not written: {}", *failure);
        } else {
            Log::Noticef("Screenshot of frame {} written to {}", it->frame, it->path.string());
        }
        it = screenshots_.erase(it);
    }
}

}  // namespace engine::host
