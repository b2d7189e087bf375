#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/app/UrlOpener.h"

namespace engine {

// The desktop's opener: starts the system's opener program (xdg-open) with the address as
// its one argument, through posix_spawn and never a shell, so nothing in an address is ever
// read as a command. It does not wait for the program: children that have finished are
// reaped, without blocking, at the next Open and when the opener goes. In a browser
// (SystemUrlOpenerBrowser.cpp) the page opens the address in a new tab instead.
class SystemUrlOpener final : public UrlOpener {
public:
    // Starts a program from an argument list (the program's name first); false, with one
    // log line, when it could not be started.
    using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;

    // An empty launcher starts the program with posix_spawnp, found on the PATH.
    explicit SystemUrlOpener(std::string program = "xdg-open", Launcher launcher = {});
    ~SystemUrlOpener() override;
    SystemUrlOpener(const SystemUrlOpener&) = delete;
    SystemUrlOpener& operator=(const SystemUrlOpener&) = delete;

    bool Open(const std::string& address) override;

private:
    bool Spawn(const std::vector<std::string>& arguments);
    void ReapFinished();

    std::string program_;
    Launcher launcher_;
    std::vector<int> children_;  // process ids not yet reaped
};

}  // namespace engine
