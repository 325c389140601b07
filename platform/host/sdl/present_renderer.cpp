#include "host/sdl/present_renderer.h"

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace host {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // the GL_RENDERER name of glGetString
using GlGetString = const unsigned char* (*)(unsigned);

// Whether the machine has a graphics device a GL driver could run on: a DRM device or the
// device of NVIDIA's own driver. Without one, every GL driver rasterises on the processor.
bool HasGraphicsDevice() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", error);
}

// The GL_RENDERER string of a GL renderer (its context is current once it is created), or null.
const char* GlRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0) {
        return nullptr;
    }
    auto getString = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
    return getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
    // The window's surface of a software renderer is shown as it is, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool IsSoftwareGlRenderer(const char* glRenderer) {
    if (!glRenderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (std::strstr(glRenderer, name)) return true;
    return false;
}

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* CreatePresentRenderer(SDL_Window* window) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && *asked) return SDL_CreateRenderer(window, -1, 0);
    if (!HasGraphicsDevice()) return CreateSoftwareRenderer(window);
    SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (accelerated && !IsSoftwareGlRenderer(GlRendererOf(accelerated))) return accelerated;
    if (accelerated) SDL_DestroyRenderer(accelerated);
    return CreateSoftwareRenderer(window);
}

}  // namespace host
