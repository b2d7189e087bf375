#pragma once

namespace engine::host {

// When the X server goes away under a running game (killed, the session ended), Xlib's own
// handler prints a line of its own on standard error and exits with status 1: the game's log
// would end without a word. Once this is called, the game's log says what happened first,
// then the game exits with status 1 at once (nothing can be drawn or read any more, and every
// save was committed when it was made). Called by the host on the X11 video driver.
void LogWhenTheDisplayIsLost();

}  // namespace engine::host
