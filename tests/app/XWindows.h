#pragma once

#include <string>

namespace testsupport {

// The X server as a player's desktop would treat the game's window: found by its title and
// closed with the message a window manager sends for the close button. Xlib stays in the
// source file: its macros clash with ordinary names.
class XWindows {
public:
    XWindows() = default;
    ~XWindows();
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    bool Open();
    // A window with that title anywhere on the screen; 0 when there is none (yet).
    unsigned long Find(const std::string& title);
    void Close(unsigned long window);

private:
    void* display_ = nullptr;
};

}  // namespace testsupport
