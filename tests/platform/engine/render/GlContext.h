/*
 * Sets up SDL video, a window and a GL context in that order, and stops at the first step that
 * fails, keeping its message. A test asks Ready() before it draws and prints Error() when the
 * answer is no.
 */
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace rendertest {

// A hidden window with a current OpenGL 3.3 core context, for drawing in a test: what the
// desktop host makes for the game.
class GlContext {
public:
    GlContext(int width, int height) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("SDL video: ") + SDL_GetError();
            return;
        }
        // These must come before the window: SDL uses the buffer settings when it creates the
        // window, and the version and profile when it creates the context.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) {
            error_ = std::string("window: ") + SDL_GetError();
            return;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) {
            error_ = std::string("GL context: ") + SDL_GetError();
        }
    }
    // The context goes before the window it was made for; the null checks cover a constructor that
    // stopped halfway.
    ~GlContext() {
        if (context_ != nullptr) {
            SDL_GL_DeleteContext(context_);
        }
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // The context is made last, so having one implies having the window too.
    bool Ready() const { return context_ != nullptr; }
    const std::string& Error() const { return error_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};

}  // namespace rendertest
