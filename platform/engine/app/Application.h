#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/app/UrlOpener.h"
#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Event.h"

namespace engine {

class Engine;

// The application as the game sees it: the frame rate it asks for, quitting, and opening
// web addresses. Reach it with engine.Service<Application>().
class Application final : public EngineSystem {
public:
    // The platform's own frame rate (what a phone gives when nobody asks).
    static constexpr int kPlatformDefaultFrameRate = -1;
    static constexpr int kMaxFrameRate = 1000;

    explicit Application(Engine& engine);

    // Frames a second the host should pace the game to; read by the window host.
    int TargetFrameRate() const { return targetFrameRate_; }
    // kPlatformDefaultFrameRate or 1..1000; anything else is refused with one log line.
    void SetTargetFrameRate(int framesPerSecond);

    // Asks the application to close. The host (or RunUntilQuit) ends the run after the
    // current frame; the game keeps running until then. Quitting raised once, at the first.
    void Quit();
    bool IsQuitRequested() const { return quitRequested_; }
    Event<> Quitting;
    // Runs frames of `frameSeconds` until a quit is requested or `maxFrames` have run; the
    // headless runner's loop. Returns the frames run.
    int RunUntilQuit(int maxFrames, float frameSeconds = 1.0f / 60.0f);

    // Opens an http, https or market:// address (see WebAddress) through the opener. A
    // refused address, or one the opener could not open, logs one line and returns false.
    bool OpenURL(std::string_view address);
    // The headless opener (a RecordingUrlOpener) until a host sets its own. A null opener is
    // refused with one log line.
    void SetUrlOpener(std::shared_ptr<UrlOpener> opener);
    UrlOpener& Opener() const { return *opener_; }

private:
    Engine& engine_;
    int targetFrameRate_ = kPlatformDefaultFrameRate;
    bool quitRequested_ = false;
    std::shared_ptr<UrlOpener> opener_;
};

}  // namespace engine
