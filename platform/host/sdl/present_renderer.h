#pragma once
// The renderer the window's pictures are shown with. A GPU's renderer where there is a GPU; where
// there is none, SDL's accelerated renderer would be a GL driver that rasterises on the processor
// (Mesa's llvmpipe, softpipe or swrast), which costs more memory than the whole game and a slower
// start while drawing no faster, so SDL's software renderer shows the picture there instead.
#include <SDL.h>

namespace host {

// A renderer for `window`, or null with SDL's reason in SDL_GetError. A renderer named in
// SDL_RENDER_DRIVER is used as SDL chooses it.
SDL_Renderer* CreatePresentRenderer(SDL_Window* window);

// True for the name of a GL driver that rasterises on the processor (its GL_RENDERER string).
bool IsSoftwareGlRenderer(const char* glRenderer);

// True when `renderer` is SDL's software renderer.
bool IsSoftwareRenderer(SDL_Renderer* renderer);

}  // namespace host
