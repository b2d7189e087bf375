/*
 * Requests from the game are checked here before they are kept or passed on, and a refused one
 * leaves the earlier state in place. Quit only sets a flag and raises an event. RunUntilQuit reads
 * that flag between engine steps, so the frame that asks to quit still finishes.
 */
#include "platform/engine/app/Application.h"

#include <string>

#include "platform/engine/app/RecordingUrlOpener.h"
#include "platform/engine/app/WebAddress.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/log/Log.h"

namespace engine {

Application::Application(Engine& engine)
    : engine_(engine), opener_(std::make_shared<RecordingUrlOpener>()) {}

void Application::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond != kPlatformDefaultFrameRate &&
        (framesPerSecond < 1 || framesPerSecond > kMaxFrameRate)) {
        Log::Warningf("Target frame rate {} refused: it must be {} (the platform's) or 1..{}",
                      framesPerSecond, kPlatformDefaultFrameRate, kMaxFrameRate);
        return;
    }
    targetFrameRate_ = framesPerSecond;
}

void Application::Quit() {
    if (quitRequested_) {
        return;
    }
    // Set before the event is raised, so a Quitting handler that calls Quit again returns at once
    // instead of recursing.
    quitRequested_ = true;
    Log::Info("Application quit requested");
    Quitting.Raise();
}

int Application::RunUntilQuit(int maxFrames, float frameSeconds) {
    int frames = 0;
    // A quit during the third step returns 3; one requested before the call returns 0.
    while (frames < maxFrames && !quitRequested_) {
        engine_.Step(frameSeconds);
        ++frames;
    }
    return frames;
}

bool Application::OpenURL(std::string_view address) {
    if (const auto refusal = WebAddress::Refusal(address)) {
        Log::Warningf("Refused to open \"{}\": {}", WebAddress::Printable(address), *refusal);
        return false;
    }
    return opener_->Open(std::string(address));
}

void Application::SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
    if (!opener) {
        Log::Error("Application: an empty URL opener was refused");
        return;
    }
    opener_ = std::move(opener);
}

}  // namespace engine
