#include "engine/bitmap_surfaces.h"

#include <algorithm>
#include <cstring>

#include "encoding/byte_order.h"
#include "engine/graphics_device.h"
#include "win32/win32.h"

PixelFormatInfo g_pixelFormat;

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
// Larger pictures than any display mode are not pictures of this game.
constexpr int kMaxBitmapSide = 4096;

using byteorder::LoadLE16;
using byteorder::LoadLE32;

bool ReadExactly(HANDLE file, void* buffer, DWORD size) {
    DWORD read = 0;
    return ReadFile(file, buffer, size, &read, nullptr) && read == size;
}

// Reads `size` bytes into `bytes`, growing it only as the file delivers them, so that a size
// claimed by a header never allocates more than the file holds.
bool ReadGrowing(HANDLE file, std::vector<BYTE>& bytes, uint32_t size) {
    constexpr uint32_t kChunk = 1u << 20;
    bytes.clear();
    while (bytes.size() < size) {
        const uint32_t part =
            std::min<uint32_t>(kChunk, size - static_cast<uint32_t>(bytes.size()));
        const size_t at = bytes.size();
        bytes.resize(at + part);
        if (!ReadExactly(file, bytes.data() + at, part)) return false;
    }
    return true;
}

// Splits a channel mask into its shift and width; false when the width would pass 16 bits.
bool SplitMask(DWORD mask, int& shift, int& bits) {
    shift = 0;
    bits = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        if (++shift > 16) return false;
    }
    while (mask & 1) {
        mask >>= 1;
        if (++bits > 16) return false;
    }
    return true;
}

uint16_t ConvertPixel(int red, int green, int blue) {
    const PixelFormatInfo& f = g_pixelFormat;
    return static_cast<uint16_t>(((red >> (8 - f.redBits)) << f.redShift) +
                                 ((green >> (8 - f.greenBits)) << f.greenShift) +
                                 ((blue >> (8 - f.blueBits)) << f.blueShift));
}

std::vector<uint16_t> ConvertPixels(const BitmapInfo& info, const BYTE* pixels) {
    size_t count = static_cast<size_t>(info.width) * info.height;
    std::vector<uint16_t> out(count, 0);
    if (info.bitCount == 8) {
        for (size_t i = 0; i < count; ++i) {
            const PaletteEntry& e = info.palette[pixels[i]];
            out[i] = ConvertPixel(e.red, e.green, e.blue);
        }
    } else if (info.bitCount == 24) {
        for (size_t i = 0; i < count; ++i) {
            const BYTE* p = pixels + i * 3;
            out[i] = ConvertPixel(p[2], p[1], p[0]);
        }
    }
    return out;
}

// The header fields must fit the bytes that follow them; anything else is not read.
bool ParseHeaders(const std::vector<BYTE>& infoBytes, uint32_t pixelBytes, BitmapInfo& info) {
    int32_t width = static_cast<int32_t>(LoadLE32(infoBytes.data() + 4));
    int32_t height = static_cast<int32_t>(LoadLE32(infoBytes.data() + 8));
    int bitCount = LoadLE16(infoBytes.data() + 14);
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide) {
        return false;
    }
    uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) *
                      static_cast<uint64_t>(bitCount) / 8;
    if (needed > pixelBytes) return false;
    info.width = width;
    info.height = height;
    info.bitCount = bitCount;
    size_t entries = (infoBytes.size() - kInfoHeaderBytes) / 4;
    info.palette.resize(entries);
    if (entries) {
        std::memcpy(info.palette.data(), infoBytes.data() + kInfoHeaderBytes, entries * 4);
    }
    return true;
}

bool PaletteCovers(const BitmapInfo& info, const std::vector<BYTE>& pixels) {
    if (info.bitCount != 8) return true;
    size_t count = static_cast<size_t>(info.width) * info.height;
    for (size_t i = 0; i < count; ++i) {
        if (pixels[i] >= info.palette.size()) return false;
    }
    return true;
}

}  // namespace

int ComputePixelFormatShifts(IDirectDrawSurface* surface) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_PIXELFORMAT;
    if (!surface || FAILED(surface->GetSurfaceDesc(&desc))) return 0;
    PixelFormatInfo& f = g_pixelFormat;
    f.redMask = static_cast<int>(desc.ddpfPixelFormat.dwRBitMask);
    f.greenMask = static_cast<int>(desc.ddpfPixelFormat.dwGBitMask);
    f.blueMask = static_cast<int>(desc.ddpfPixelFormat.dwBBitMask);
    if (!SplitMask(desc.ddpfPixelFormat.dwRBitMask, f.redShift, f.redBits)) return 0;
    if (!SplitMask(desc.ddpfPixelFormat.dwGBitMask, f.greenShift, f.greenBits)) return 0;
    if (!SplitMask(desc.ddpfPixelFormat.dwBBitMask, f.blueShift, f.blueBits)) return 0;
    return 1;
}

bool CopyBitmapToSurface(IDirectDrawSurface** surface, const BitmapInfo& info, const BYTE* pixels,
                         BOOL colorKey) {
    std::vector<uint16_t> converted = ConvertPixels(info, pixels);
    if (*surface) {
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof(desc);
        if (FAILED((*surface)->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return false;
        int rows = std::min<int>(info.height, static_cast<int>(desc.dwHeight));
        int columns = std::min<int>(info.width, static_cast<int>(desc.dwWidth));
        BYTE* base = static_cast<BYTE*>(desc.lpSurface);
        for (int i = 0; i < rows; ++i) {
            const uint16_t* from = converted.data() + static_cast<size_t>(info.height - 1 - i) *
                                                          static_cast<size_t>(info.width);
            std::memcpy(base + static_cast<ptrdiff_t>(i) * desc.lPitch, from,
                        static_cast<size_t>(columns) * 2);
        }
        (*surface)->Unlock(nullptr);
    }
    if (colorKey) {
        if (!*surface) return false;
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof(desc);
        if (FAILED((*surface)->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return false;
        uint16_t topLeft = *static_cast<const uint16_t*>(desc.lpSurface);
        (*surface)->Unlock(nullptr);
        DDCOLORKEY key{topLeft, topLeft};
        (*surface)->SetColorKey(DDCKEY_SRCBLT, &key);
    }
    return true;
}

bool ReadBitmapFile(const char* path, BitmapInfo& info, std::vector<BYTE>& pixels) {
    HANDLE file =
        CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BYTE fileHeader[kFileHeaderBytes];
    bool ok = ReadExactly(file, fileHeader, kFileHeaderBytes);
    uint32_t fileSize = ok ? LoadLE32(fileHeader + 2) : 0;
    uint32_t offset = ok ? LoadLE32(fileHeader + 10) : 0;
    ok = ok && offset >= kFileHeaderBytes + kInfoHeaderBytes && fileSize > offset &&
         offset - kFileHeaderBytes <= 64 * 1024;
    std::vector<BYTE> infoBytes;
    if (ok) {
        infoBytes.resize(offset - kFileHeaderBytes);
        ok = ReadExactly(file, infoBytes.data(), static_cast<DWORD>(infoBytes.size()));
    }
    uint32_t pixelBytes = ok ? fileSize - offset : 0;
    // The header's own claim is checked before any buffer of that size is made.
    ok = ok && ParseHeaders(infoBytes, pixelBytes, info);
    ok = ok && ReadGrowing(file, pixels, pixelBytes);
    CloseHandle(file);
    return ok && PaletteCovers(info, pixels);
}

bool LoadBitmapSurface(const char* path, IDirectDrawSurface** surface, BOOL colorKey,
                       BOOL allowVideoMemory) {
    BitmapInfo info;
    std::vector<BYTE> pixels;
    if (!ReadBitmapFile(path, info, pixels)) return false;
    bool video = allowVideoMemory &&
                 GetFreeVideoMemory() > static_cast<unsigned>(info.width * info.height * 2 + 10000);
    *surface = CreateOffscreenSurface(info.width, info.height, video);
    if (!*surface) {
        MessageBoxA(nullptr, "オフバッファの作成に失敗しました。", "警告", MB_TOPMOST);
        return false;
    }
    if (!CopyBitmapToSurface(surface, info, pixels.data(), colorKey)) {
        MessageBoxA(nullptr, "サーフェイスへの書き込みに失敗しました。", "警告", MB_TOPMOST);
        return false;
    }
    return true;
}

IDirectDrawSurface* CreateOffscreenSurface(int width, int height, BOOL videoMemory) {
    if (!g_directDraw) return nullptr;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps =
        DDSCAPS_OFFSCREENPLAIN | (videoMemory ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    IDirectDrawSurface* surface = nullptr;
    if (FAILED(g_directDraw->CreateSurface(&desc, &surface, nullptr))) return nullptr;
    return surface;
}

unsigned GetFreeVideoMemory() {
    if (!g_directDraw) return 0;
    IDirectDraw2* directDraw2 = nullptr;
    if (FAILED(g_directDraw->QueryInterface(IID_IDirectDraw2,
                                            reinterpret_cast<void**>(&directDraw2)))) {
        return 0;
    }
    DDSCAPS caps{DDSCAPS_OFFSCREENPLAIN};
    DWORD total = 0, free = 0;
    HRESULT result = directDraw2->GetAvailableVidMem(&caps, &total, &free);
    directDraw2->Release();
    return SUCCEEDED(result) ? free : 0;
}
