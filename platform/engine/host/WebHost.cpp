#include "platform/engine/host/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

#include "platform/engine/host/DesktopHost.h"

namespace engine::host {

namespace {

bool PageHidden() {
    return EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0;
}

EM_BOOL VisibilityChanged(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* host) {
    static_cast<DesktopHost*>(host)->SetPaused(event->hidden != 0);
    return EM_FALSE;
}

void AnimationFrame(void* opaque) {
    auto& host = *static_cast<DesktopHost*>(opaque);
    // The page fills the browser's window (index.html); the canvas is drawn at its size.
    host.FollowPageSize(EM_ASM_INT({ return window.innerWidth; }),
                        EM_ASM_INT({ return window.innerHeight; }));
    host.FrameNow();
}

}  // namespace

void RunInBrowser(DesktopHost& host) {
    host.SetPaused(PageHidden());
    emscripten_set_visibilitychange_callback(&host, EM_FALSE, &VisibilityChanged);
    // 0 frames a second: the browser's animation frames; true: main never returns.
    emscripten_set_main_loop_arg(&AnimationFrame, &host, 0, true);
    std::abort();  // not reached
}

}  // namespace engine::host
