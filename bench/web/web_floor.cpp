// The browser's start-up floor: the least a page built like the game's (emscripten, SDL2, WebGL 2, threads)
// pays to show a frame. It opens the canvas's WebGL 2 context through SDL as the game's shell does, clears one
// frame per animation frame, and notes when the first one was drawn (ms since the page's navigation began) in
// `Module.floorFirstFrameMs`. tests/web/measure.js times the game's first menu frame against it.

#include <GLES3/gl3.h>
#include <SDL.h>
#include <emscripten/emscripten.h>

#include <cstdio>

namespace {

SDL_Window* window = nullptr;
bool noted = false;

void frame() {
    glClearColor(0.11f, 0.12f, 0.23f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    if (!noted) {
        noted = true;
        EM_ASM({ Module.floorFirstFrameMs = performance.now(); });
    }
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "web floor: SDL video cannot start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window || !SDL_GL_CreateContext(window)) {
        std::fprintf(stderr, "web floor: no WebGL 2 context: %s\n", SDL_GetError());
        return 1;
    }
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
