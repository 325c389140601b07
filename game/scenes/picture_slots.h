#pragma once
// The picture scenes' common frame and their picture slots: full-screen 320 x 240 pictures with
// a backup of their pixels, slot 0 the canvas the effects draw into.
#include <cstdint>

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
constexpr int kPictureWidth = 320;
constexpr int kPictureHeight = 240;
constexpr int kPicturePixels = kPictureWidth * kPictureHeight;
constexpr int kPictureBytes = kPicturePixels * 2;
constexpr int kPictureNameBytes = 24;

using PictureName = char[kPictureNameBytes];
using PictureStep = bool (*)();

extern PictureSlot g_pictureSlots[kPictureSlotCount];

// The paces of the picture scenes, in milliseconds between frames.
constexpr double kPicturePace = 16.67;
constexpr double kEndingPace = 33.33;

// One frame of a picture scene: waits for its pace, polls input, runs the scene's step and
// copies the back buffer to the screen. A step that fails posts the quit message.
bool RunPictureFrame(uint32_t& lastFrameTime, double pace, const PictureStep* steps, int stepCount,
                     int& stepIndex);

// Loads names[0..count) into slots 0..count-1; a loaded slot is kept. Each picture must be
// 320 x 240. False, after the box "Failed to ReadBmp", at the first picture that fails.
bool LoadPictureSlots(const PictureName* names, int count);
// Empties slots 0..count-1.
void ReleasePictureSlots(int count);
// Stretches the canvas onto the back buffer.
void PresentCanvas();
unsigned MinOfThree(unsigned a, unsigned b, unsigned c);

// True when the surface exists and is `width` x `height` pixels.
bool SurfaceHasSize(IDirectDrawSurface* surface, int width, int height);
// The box of a picture that cannot be loaded.
void ShowPictureLoadFailure();
// Copies `height` rows of `width` pixels between a locked surface (rows `pitch` bytes apart) and
// a tightly packed pixel block.
void CopyRowsFromSurface(const DDSURFACEDESC& locked, uint16_t* pixels, int width, int height);
void CopyRowsToSurface(const DDSURFACEDESC& locked, const uint16_t* pixels, int width, int height);
// The pixel block of a slot's backup (null when it has none).
uint16_t* SlotPixels(int slot);
