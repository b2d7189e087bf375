#include "tests/app/XWindows.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace testsupport {
namespace {

// Windows come and go while the tree is walked (a game closing, the server's own windows):
// asking about one that just vanished is answered with BadWindow, and Xlib's default handler
// would end the whole test process for it. Such a window is simply not the one we look for.
int IgnoreVanishedWindows(Display* /*display*/, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        return 0;
    }
    char text[256] = {};
    XGetErrorText(error->display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error while looking for the game's window: %s\n", text);
    return 0;
}

Window FindUnder(Display* display, Window under, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, under, &name) != 0 && name != nullptr) {
        const bool found = title == name;
        XFree(name);
        if (found) {
            return under;
        }
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            found = FindUnder(display, children[i], title);
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    return found;
}

}  // namespace

XWindows::~XWindows() {
    if (display_ != nullptr) {
        XCloseDisplay(static_cast<Display*>(display_));
    }
}

bool XWindows::Open() {
    display_ = XOpenDisplay(nullptr);
    XSetErrorHandler(IgnoreVanishedWindows);
    return display_ != nullptr;
}

unsigned long XWindows::Find(const std::string& title) {
    auto* display = static_cast<Display*>(display_);
    return FindUnder(display, DefaultRootWindow(display), title);
}

void XWindows::Close(unsigned long window) {
    auto* display = static_cast<Display*>(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace testsupport
