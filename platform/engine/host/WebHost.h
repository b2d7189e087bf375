#pragma once

namespace engine::host {

class DesktopHost;

// The browser's main loop around the SDL host, whose window is the page's canvas: one frame
// per animation frame the browser gives (no frame pacing of its own, nothing blocks), the
// canvas kept at the page's size and the device's pixel ratio, and the game paused while the
// page is hidden (another tab, the phone's home screen or lock). Never returns: the page's
// life is the loop's, and what `host` drives must live as long (made on the heap).
[[noreturn]] void RunInBrowser(DesktopHost& host);

}  // namespace engine::host
