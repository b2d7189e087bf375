// In a browser the GL device talks to WebGL2, which is OpenGL ES 3.0: the same calls the
// device makes through libepoxy on the desktop come straight from the ES 3.0 headers.
#pragma once

#include <GLES3/gl3.h>

// What the device asks libepoxy of the context: never desktop GL, and ES 3.0 (WebGL2 says
// "OpenGL ES 3.0 (WebGL 2.0)"; the context is made only where WebGL2 is there).
inline bool epoxy_is_desktop_gl() {
    return false;
}
inline int epoxy_gl_version() {
    return 30;
}
