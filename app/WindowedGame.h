#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace adsdk {
class DesktopAdPresenter;
}
namespace engine {
class Engine;
class ManualClock;
namespace host {
class DesktopHost;
}
}  // namespace engine

namespace app {

// What a run in a window does besides booting the game.
struct WindowedRun {
    int frames = 0;  // 0: until the window is closed
    std::string ads = "ready";
    std::optional<bool> consentAccepted;  // a player taps the prompt; --consent answers it
    struct Screenshot {
        int frame = 0;
        std::string path;
    };
    std::vector<Screenshot> screenshots;
    // A scenario to play in the window, one step before each frame; its screenshot() pictures
    // go beside the script. The run then lasts until the scenario ends.
    std::optional<std::filesystem::path> script;
    engine::ManualClock* clock = nullptr;  // the run's own clock, moved on in real time
    std::uint64_t seed = 0;
};

// Boots the game from scene 0 in the host's window (already attached to the engine): the SDK
// on real time with the desktop's pretend ads over the game, links opened in the browser,
// frames paced and measured by the host. Returns the exit status: 0 when the window closes
// or the frames run out; with a scenario, its outcome (0 passed, 1 failed, 2 an error).
int PlayInWindow(engine::Engine& engine, engine::host::DesktopHost& window, const WindowedRun& run);

// The part of PlayInWindow before the frames run, for a host whose frames something else
// drives (the browser's): the SDK, the pretend ads as the window's overlay, links, the
// screenshots asked for, and the boot scene loaded. The ads' presenter it returns must outlive
// the frames.
std::shared_ptr<adsdk::DesktopAdPresenter> StartInWindow(engine::Engine& engine, engine::host::DesktopHost& window,
                                    const WindowedRun& run);

}  // namespace app
