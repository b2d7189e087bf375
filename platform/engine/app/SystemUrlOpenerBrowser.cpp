// The system's opener in a browser: there are no programs to start, the page opens the
// address in a new tab (window.open, with no way back to the game's page). The launcher and
// the address checks are the same as the desktop's (SystemUrlOpener.cpp).
#include "platform/engine/app/SystemUrlOpener.h"

#include <emscripten.h>

#include "platform/engine/log/Log.h"

namespace engine {

SystemUrlOpener::SystemUrlOpener(std::string program, Launcher launcher)
    : program_(std::move(program)), launcher_(std::move(launcher)) {}

SystemUrlOpener::~SystemUrlOpener() = default;

bool SystemUrlOpener::Open(const std::string& address) {
    const std::vector<std::string> arguments = {program_, address};
    return launcher_ ? launcher_(arguments) : Spawn(arguments);
}

bool SystemUrlOpener::Spawn(const std::vector<std::string>& arguments) {
    // The address goes in as a string, never as code.
    const int opened = EM_ASM_INT(
        {
            try {
                return window.open(UTF8ToString($0), "_blank", "noopener") !== null ||
                       true;  // with noopener the browser hands back no window
            } catch (error) {
                return 0;
            }
        },
        arguments.back().c_str());
    if (opened == 0) {
        Log::Error("Could not open the address: the browser refused a new tab");
        return false;
    }
    return true;
}

void SystemUrlOpener::ReapFinished() {}

}  // namespace engine
