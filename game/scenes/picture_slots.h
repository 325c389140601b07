#pragma once
// The picture slots of the picture scenes: 320 x 240 pictures with a backup of their pixels.
#include "ddraw/ddraw.h"
#include "win32/win32_types.h"

struct PictureSlot {
    IDirectDrawSurface* surface;  // null when empty
    void* backup;                 // 153,600 bytes from GlobalAlloc, or null
    RECT dst[4];
    RECT src[4];
    int32_t loaded;
};

constexpr int kPictureSlotCount = 20;
extern PictureSlot g_pictureSlots[kPictureSlotCount];
