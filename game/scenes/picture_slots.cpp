#include "scenes/picture_slots.h"

#include <cstring>

#include "engine/bitmap_surfaces.h"
#include "engine/graphics_device.h"
#include "engine/input.h"
#include "engine/options.h"
#include "engine/winmain.h"
#include "win32/win32.h"

PictureSlot g_pictureSlots[kPictureSlotCount] = {};

namespace {

// Only whole 320 x 240 pictures are taken: every copy and effect addresses 76,800 pixels.
bool LoadPicture(const char* name, IDirectDrawSurface** surface) {
    if (LoadBitmapSurface(name, surface, TRUE, FALSE) &&
        SurfaceHasSize(*surface, kPictureWidth, kPictureHeight)) {
        return true;
    }
    ReleaseObject(*surface);
    return false;
}

void SetRectangle(RECT& rect, LONG left, LONG top, LONG right, LONG bottom) {
    rect = {left, top, right, bottom};
}

void BackUpPixels(PictureSlot& slot) {
    slot.backup = GlobalAlloc(GMEM_ZEROINIT, kPictureBytes);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    if (!slot.backup || FAILED(slot.surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return;
    CopyRowsFromSurface(desc, static_cast<uint16_t*>(slot.backup), kPictureWidth, kPictureHeight);
    slot.surface->Unlock(nullptr);
}

}  // namespace

bool SurfaceHasSize(IDirectDrawSurface* surface, int width, int height) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    if (!surface || FAILED(surface->GetSurfaceDesc(&desc))) return false;
    return desc.dwWidth == static_cast<DWORD>(width) && desc.dwHeight == static_cast<DWORD>(height);
}

void ShowPictureLoadFailure() {
    MessageBoxA(nullptr, "Failed to ReadBmp", "", MB_TOPMOST);
}

void CopyRowsFromSurface(const DDSURFACEDESC& locked, uint16_t* pixels, int width, int height) {
    const auto* base = static_cast<const BYTE*>(locked.lpSurface);
    for (int r = 0; r < height; ++r) {
        std::memcpy(pixels + static_cast<ptrdiff_t>(r) * width, base + r * locked.lPitch,
                    static_cast<size_t>(width) * 2);
    }
}

void CopyRowsToSurface(const DDSURFACEDESC& locked, const uint16_t* pixels, int width, int height) {
    auto* base = static_cast<BYTE*>(locked.lpSurface);
    for (int r = 0; r < height; ++r) {
        std::memcpy(base + r * locked.lPitch, pixels + static_cast<ptrdiff_t>(r) * width,
                    static_cast<size_t>(width) * 2);
    }
}

uint16_t* SlotPixels(int slot) {
    if (slot < 0 || slot >= kPictureSlotCount) return nullptr;
    return static_cast<uint16_t*>(g_pictureSlots[slot].backup);
}

bool LoadPictureSlots(const PictureName* names, int count) {
    for (int i = 0; i < count && i < kPictureSlotCount; ++i) {
        PictureSlot& slot = g_pictureSlots[i];
        if (slot.loaded) continue;
        if (!LoadPicture(names[i], &slot.surface)) {
            ShowPictureLoadFailure();
            return false;
        }
        slot.loaded = 1;
        SetRectangle(slot.src[0], 0, 0, kPictureWidth, kPictureHeight);
        SetRectangle(slot.dst[0], 0, 0, kPictureWidth, kPictureHeight);
        SetRectangle(slot.src[1], 0, 0, g_screenWidth, g_screenHeight);
        SetRectangle(slot.dst[1], 0, 0, g_screenWidth, g_screenHeight);
        BackUpPixels(slot);
    }
    return true;
}

void ReleasePictureSlots(int count) {
    for (int i = 0; i < count && i < kPictureSlotCount; ++i) {
        PictureSlot& slot = g_pictureSlots[i];
        ReleaseObject(slot.surface);
        if (slot.backup) {
            GlobalFree(slot.backup);
            slot.backup = nullptr;
        }
        slot.loaded = 0;
    }
}

void PresentCanvas() {
    PictureSlot& canvas = g_pictureSlots[0];
    if (!g_backSurface || !canvas.surface) return;
    g_backSurface->Blt(&canvas.dst[1], canvas.surface, &canvas.src[0], DDBLT_WAIT, nullptr);
}

unsigned MinOfThree(unsigned a, unsigned b, unsigned c) {
    unsigned m = a < b ? a : b;
    return m < c ? m : c;
}

bool RunPictureFrame(uint32_t& lastFrameTime, double pace, const PictureStep* steps, int stepCount,
                     int& stepIndex) {
    while (static_cast<double>(static_cast<uint32_t>(timeGetTime() - lastFrameTime)) < pace) {
    }
    lastFrameTime = timeGetTime();
    PollInput();
    if (stepIndex < 0 || stepIndex >= stepCount) stepIndex = 0;
    if (!steps[stepIndex]()) PostMessageA(g_mainWindow, WM_QUIT, 0, 0);
    // A step that failed may have shut the graphics down; nothing is presented through surfaces
    // that are gone.
    if (g_primarySurface && g_backSurface) {
        g_primarySurface->Blt(nullptr, g_backSurface, nullptr, DDBLT_ASYNC, nullptr);
    }
    return true;
}
