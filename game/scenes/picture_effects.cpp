#include "scenes/picture_effects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/bitmap_surfaces.h"
#include "scenes/picture_slots.h"

namespace {

// One channel of the display format: its mask and the step of this run, both at the channel's
// position in the pixel.
struct Channel {
    int mask;
    int step;
};

struct ChannelSteps {
    Channel channel[3];
};

// Channels of different widths move by steps scaled to their width, so that all three cover
// their range in the same number of calls.
ChannelSteps ScaleSteps(int stepR, int stepG, int stepB) {
    const PixelFormatInfo& f = g_pixelFormat;
    const int m = static_cast<int>(MinOfThree(static_cast<unsigned>(f.redBits),
                                              static_cast<unsigned>(f.greenBits),
                                              static_cast<unsigned>(f.blueBits)));
    auto scale = [m](int step, int bits, int shift) {
        return static_cast<int>(static_cast<unsigned>(step) << (bits - m) << shift);
    };
    return {{{f.redMask, scale(stepR, f.redBits, f.redShift)},
             {f.greenMask, scale(stepG, f.greenBits, f.greenShift)},
             {f.blueMask, scale(stepB, f.blueBits, f.blueShift)}}};
}

enum class Toward { kWhite, kBlack, kDownToTarget, kUpToTarget, kTarget };

int MoveChannel(int a, int b, const Channel& c, Toward toward) {
    switch (toward) {
        case Toward::kWhite:
            return std::min(a + c.step, c.mask);
        case Toward::kBlack:
            return std::max(a - c.step, 0);
        case Toward::kDownToTarget:
            return std::max(a - c.step, b);
        case Toward::kUpToTarget:
            return std::min(a + c.step, b);
        case Toward::kTarget:
            break;
    }
    if (a == b) return b;
    return a > b ? std::max(a - c.step, b) : std::min(a + c.step, b);
}

uint16_t MovePixel(uint16_t pixel, uint16_t target, const ChannelSteps& steps, Toward toward) {
    int result = 0;
    for (const Channel& c : steps.channel)
        result += MoveChannel(pixel & c.mask, target & c.mask, c, toward);
    return static_cast<uint16_t>(result);
}

// The canvas locked for one effect call; on unlock its pixels are copied into slot 0's backup,
// so the backup equals the canvas after every call. Without a canvas nothing is drawn.
class LockedCanvas {
public:
    LockedCanvas() {
        surface_ = g_pictureSlots[0].surface;
        desc_.dwSize = sizeof(desc_);
        if (!surface_ || FAILED(surface_->Lock(nullptr, &desc_, DDLOCK_WAIT, nullptr))) {
            surface_ = nullptr;
        }
    }
    ~LockedCanvas() {
        if (!surface_) return;
        if (uint16_t* backup = SlotPixels(0)) {
            CopyRowsFromSurface(desc_, backup, kPictureWidth, kPictureHeight);
        }
        surface_->Unlock(nullptr);
    }
    LockedCanvas(const LockedCanvas&) = delete;
    LockedCanvas& operator=(const LockedCanvas&) = delete;

    bool Locked() const { return surface_ != nullptr; }
    uint16_t* Row(int r) const {
        return reinterpret_cast<uint16_t*>(static_cast<BYTE*>(desc_.lpSurface) +
                                           static_cast<ptrdiff_t>(r) * desc_.lPitch);
    }
    void CopyFrom(const uint16_t* pixels) const {
        if (pixels) CopyRowsToSurface(desc_, pixels, kPictureWidth, kPictureHeight);
    }
    void Fill(uint16_t value) const {
        for (int r = 0; r < kPictureHeight; ++r)
            std::fill_n(Row(r), kPictureWidth, value);
    }

private:
    IDirectDrawSurface* surface_ = nullptr;
    DDSURFACEDESC desc_{};
};

// A picture of a slot; a slot without one reads as the canvas itself, which nothing moves.
const uint16_t* PictureOf(int slot) {
    const uint16_t* pixels = SlotPixels(slot);
    return pixels ? pixels : SlotPixels(0);
}

struct CrossFadeState {
    int running;
    int counter;
    ChannelSteps steps;
};

CrossFadeState g_crossFade;

// The row state of a line effect.
struct LineEffectState {
    int running;
    int counter;
    ChannelSteps steps;
    int top;
    int bottom;
    int active[kPictureHeight];
    int spanStart[kPictureHeight];
    int spanEnd[kPictureHeight];
};

LineEffectState g_wipe;
LineEffectState g_reveal;

struct LineArguments {
    int top, spanStart, bottom, spanEnd;
    int topGrowth, startGrowth, bottomGrowth, endGrowth;
    int randomModulus, forcedFrame;
};

void StartLineRun(LineEffectState& state, const LineArguments& a, int stepR, int stepG, int stepB) {
    state.running = 1;
    std::memset(state.active, 0, sizeof state.active);
    std::memset(state.spanStart, 0, sizeof state.spanStart);
    std::memset(state.spanEnd, 0, sizeof state.spanEnd);
    state.counter = 0;
    state.top = std::clamp(a.top, 0, kPictureHeight);
    state.bottom = std::clamp(a.bottom, 0, kPictureHeight);
    state.steps = ScaleSteps(stepR, stepG, stepB);
}

// One call of a line effect on the rows of its window; true while the run goes on.
bool StepLines(LineEffectState& state, const LineArguments& a, const LockedCanvas& canvas,
               const uint16_t* target, Toward toward, int extraCalls) {
    state.counter += 1;
    state.top = std::max(state.top - a.topGrowth, 0);
    state.bottom = std::min(state.bottom + a.bottomGrowth, kPictureHeight);
    const int modulus = std::max(a.randomModulus, 1);
    for (int r = state.top; r < state.bottom; ++r) {
        if (state.counter >= a.forcedFrame) {
            state.active[r] = 1;
            state.spanStart[r] = 0;
            state.spanEnd[r] = kPictureWidth;
        }
        if (state.active[r]) {
            state.spanEnd[r] = std::min(state.spanEnd[r] + a.endGrowth, kPictureWidth);
            state.spanStart[r] = std::max(state.spanStart[r] - a.startGrowth, 0);
        } else {
            state.spanStart[r] = std::clamp(a.spanStart, 0, kPictureWidth);
            state.spanEnd[r] = std::clamp(a.spanEnd, 0, kPictureWidth);
            if (std::rand() % modulus == 0) state.active[r] = 1;
        }
        if (!canvas.Locked()) continue;
        uint16_t* row = canvas.Row(r);
        const uint16_t* goal = target ? target + r * kPictureWidth : nullptr;
        for (int c = state.spanStart[r]; c < state.spanEnd[r]; ++c)
            row[c] = MovePixel(row[c], goal ? goal[c] : 0, state.steps, toward);
    }
    if (state.counter > a.forcedFrame + extraCalls) {
        state.running = 0;
        return false;
    }
    return true;
}

uint16_t WhitePixel() {
    return static_cast<uint16_t>(g_pixelFormat.redMask | g_pixelFormat.greenMask |
                                 g_pixelFormat.blueMask);
}

}  // namespace

int CrossFadePicture(int target, int start, int step) {
    const int calls = 32 / std::max(step, 1);
    LockedCanvas canvas;
    if (!g_crossFade.running) {
        g_crossFade.running = 1;
        g_crossFade.counter = 0;
        if (canvas.Locked()) canvas.CopyFrom(PictureOf(start));
        g_crossFade.steps = ScaleSteps(step, step, step);
    }
    const uint16_t* goal = PictureOf(target);
    if (canvas.Locked() && goal) {
        for (int r = 0; r < kPictureHeight; ++r) {
            uint16_t* row = canvas.Row(r);
            const uint16_t* goalRow = goal + r * kPictureWidth;
            for (int c = 0; c < kPictureWidth; ++c)
                row[c] = MovePixel(row[c], goalRow[c], g_crossFade.steps, Toward::kTarget);
        }
    }
    g_crossFade.counter += 1;
    if (g_crossFade.counter > calls) {
        g_crossFade.running = 0;
        return 0;
    }
    return 1;
}

int WipePictureLines(int toWhite, int source, int stepR, int stepG, int stepB, int top,
                     int spanStart, int bottom, int spanEnd, int topGrowth, int startGrowth,
                     int bottomGrowth, int endGrowth, int randomModulus, int forcedFrame) {
    const LineArguments a{top,         spanStart,    bottom,    spanEnd,       topGrowth,
                          startGrowth, bottomGrowth, endGrowth, randomModulus, forcedFrame};
    LockedCanvas canvas;
    if (!g_wipe.running) {
        if (source != 0 && canvas.Locked()) canvas.CopyFrom(SlotPixels(source));
        StartLineRun(g_wipe, a, stepR, stepG, stepB);
    }
    const Toward toward = toWhite ? Toward::kWhite : Toward::kBlack;
    return StepLines(g_wipe, a, canvas, nullptr, toward, 60) ? 1 : 0;
}

int RevealPictureLines(int fromWhite, int target, int stepR, int stepG, int stepB, int top,
                       int spanStart, int bottom, int spanEnd, int topGrowth, int startGrowth,
                       int bottomGrowth, int endGrowth, int randomModulus, int forcedFrame) {
    const LineArguments a{top,         spanStart,    bottom,    spanEnd,       topGrowth,
                          startGrowth, bottomGrowth, endGrowth, randomModulus, forcedFrame};
    LockedCanvas canvas;
    if (!g_reveal.running) {
        if (target != 0 && canvas.Locked()) canvas.Fill(fromWhite ? WhitePixel() : 0);
        StartLineRun(g_reveal, a, stepR, stepG, stepB);
    }
    const Toward toward = fromWhite ? Toward::kDownToTarget : Toward::kUpToTarget;
    return StepLines(g_reveal, a, canvas, PictureOf(target), toward, 32) ? 1 : 0;
}

void ResetPictureEffects() {
    g_crossFade.running = 0;
    g_wipe.running = 0;
    g_reveal.running = 0;
}
