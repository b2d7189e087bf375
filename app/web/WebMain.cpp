// The game in a browser's page (index.html and page.js beside this file): the SDL host's
// window is the page's canvas, driven one frame per animation frame (engine::host::RunInBrowser),
// with the desktop's pretend ads and links opened in a new tab. The save is the same SQLite
// store as the desktop's, in /save, which page.js keeps on the browser's IndexedDB.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <variant>

#include "app/DataFolder.h"
#include "app/WindowedGame.h"
#include "platform/adsdk/desktop/DesktopAdPresenter.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/host/DesktopHost.h"
#include "platform/engine/host/WebHost.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/PreferenceStore.h"
#include "platform/engine/prefs/StorePath.h"
#include "platform/script/ScenarioWorld.h"

namespace {

// The save folder page.js mounts before the game starts.
constexpr const char* kSaveFolder = "/save";

// Everything the page's life needs: main returns into the browser's loop, so none of it may
// live on main's stack.
struct Page {
    std::unique_ptr<engine::host::DesktopHost> window;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<adsdk::DesktopAdPresenter> ads;
    std::unique_ptr<script::ScenarioWorld> world;
    std::string answer;  // what the last question below returned
};
Page* page = nullptr;

int Fail(const std::string& message) {
    engine::Log::Error("dino-shooter: " + message);
    EM_ASM({ if (Module.dinoFailed) Module.dinoFailed(UTF8ToString($0)); }, message.c_str());
    return 2;
}

}  // namespace

// What the page (and the browser test driving it) may ask of the game: the scene on screen and
// where a finger lands to press a control, as a player sees them (ScenarioWorld).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* dino_scene() {
    if (page == nullptr || !page->world) {
        return "";
    }
    page->answer = page->world->SceneName();
    return page->answer.c_str();
}

// "x y width height" in the canvas's pixels from the bottom left, or one line saying why the
// control cannot be pressed.
EMSCRIPTEN_KEEPALIVE const char* dino_tap_point(const char* path) {
    if (page == nullptr || !page->world) {
        return "the game has not started";
    }
    const auto point = page->world->TapPoint(path);
    if (const auto* why = std::get_if<std::string>(&point)) {
        page->answer = *why;
    } else {
        const engine::Vector2 at = std::get<engine::Vector2>(point);
        const engine::Vector2 size = page->world->ScreenSize();
        page->answer = std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                       std::to_string(size.x) + " " + std::to_string(size.y);
    }
    return page->answer.c_str();
}

// The pretend full-screen ad: "" when none covers the game, "wait" during its countdown, or
// where its close (or a rewarded ad's skip) control is, as dino_tap_point says it.
EMSCRIPTEN_KEEPALIVE const char* dino_ad() {
    if (page == nullptr || !page->ads || !page->ads->Covers()) {
        return "";
    }
    const bool close = page->ads->CloseShown();
    if (!close && !page->ads->SkipShown()) {
        return "wait";
    }
    const engine::Vector2 at = close ? page->ads->CloseCentre() : page->ads->SkipCentre();
    const engine::Vector2 size = page->world->ScreenSize();
    page->answer = std::to_string(at.x) + " " + std::to_string(at.y) + " " +
                   std::to_string(size.x) + " " + std::to_string(size.y);
    return page->answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int dino_visible(const char* path) {
    return page != nullptr && page->world && page->world->Visible(path) ? 1 : 0;
}

// What a label shows (the ammo left, the kill count), or "" when there is no such label.
EMSCRIPTEN_KEEPALIVE const char* dino_text(const char* path) {
    if (page == nullptr || !page->world) {
        return "";
    }
    page->answer = page->world->Text(path).value_or("");
    return page->answer.c_str();
}

// Where the object with a tag (the main camera) is and where it faces, in the world:
// "x y z forwardX forwardY forwardZ", or "" when none has the tag.
EMSCRIPTEN_KEEPALIVE const char* dino_pose(const char* tag) {
    if (page == nullptr || !page->engine) {
        return "";
    }
    page->answer.clear();
    if (const engine::SceneObject* object = page->engine->FindWithTag(tag)) {
        const engine::Transform& transform = object->GetTransform();
        const engine::Vector3 at = transform.Position();
        const engine::Vector3 facing = transform.Forward();
        page->answer = engine::Format("{} {} {} {} {} {}", at.x, at.y, at.z, facing.x, facing.y,
                                      facing.z);
    }
    return page->answer.c_str();
}

}  // extern "C"

int main() {
    engine::Log::SetSink(engine::Log::StandardErrorSink());
    const engine::StorePath storePath =
        engine::StorePath::Resolve(std::string_view(kSaveFolder), &engine::StorePath::ProcessEnvironment);
    if (!storePath.Ok()) {
        return Fail(storePath.Error());
    }
    auto folder = app::PrepareDataFolder(storePath.File());
    if (const auto* error = std::get_if<std::string>(&folder)) {
        return Fail(*error);
    }
    app::DataFolder& data = std::get<app::DataFolder>(folder);
    auto log = std::make_shared<app::LogFile>(std::move(data.log));
    engine::Log::Sink console = engine::Log::StandardErrorSink();
    engine::Log::SetSink([log, console](engine::LogLevel level, std::string_view line) {
        console(level, line);
        log->Write(line);
    });

    page = new Page();
    std::string why;
    page->window = engine::host::DesktopHost::Open({.width = 1280, .height = 720}, why);
    if (!page->window) {
        return Fail(why);
    }
    engine::EngineConfig config;
    config.prefs = engine::PreferenceStore::Open(data.saveFile);
    page->engine = std::make_unique<engine::Engine>(std::move(config));
    engine::Log::Infof("Save file: {}", page->engine->Prefs().File().empty()
                                            ? "none this run (see the line above)"
                                            : page->engine->Prefs().File().string());
    if (!page->window->Attach(*page->engine, why)) {
        return Fail(why);
    }
    page->ads = app::StartInWindow(*page->engine, *page->window, app::WindowedRun{});
    page->world = std::make_unique<script::ScenarioWorld>(*page->engine);
    EM_ASM({ if (Module.dinoStarted) Module.dinoStarted(); });
    engine::host::RunInBrowser(*page->window);
}
