/*
 * Device contexts come from a pool of slots, and a handle is the address of its slot. Creation
 * takes a dead slot or adds one, and release only marks it dead. Look-ups compare addresses along
 * the pool, so an unknown handle is never dereferenced. The pixels are borrowed, not copied, and
 * must stay valid while the context is drawn on.
 */
#include "gdi/surface_dc.h"

#include <memory>
#include <vector>

#include "gdi/device_context.h"

namespace gdi {
namespace {

// Contexts are made and released once per text call, so released records are reused: after the
// first frames no context costs an allocation.
struct Slot {
    DeviceContext context;
    // A reused slot gives the same handle value again, so a handle counts only from its creation
    // to its release.
    bool live = false;
};

// The slots are held by pointer because handles are their addresses, which must not change when
// the vector grows.
std::vector<std::unique_ptr<Slot>>& Slots() {
    static std::vector<std::unique_ptr<Slot>> slots;
    return slots;
}

Slot* FindSlot(HDC dc) {
    for (auto& slot : Slots()) {
        if (reinterpret_cast<HDC>(slot.get()) == dc) return slot.get();
    }
    return nullptr;
}

Slot& FreeSlot() {
    for (auto& slot : Slots()) {
        if (!slot->live) return *slot;
    }
    return *Slots().emplace_back(std::make_unique<Slot>());
}

}  // namespace

HDC CreateSurfaceDC(const SurfacePixels& target) {
    if (!target.pixels || target.width <= 0 || target.height <= 0) return nullptr;
    if (target.pitchBytes < target.width * static_cast<int>(sizeof(uint16_t))) return nullptr;
    Slot& slot = FreeSlot();
    // Clears the colours, mode and alignment left by the slot's previous use.
    slot.context = DeviceContext{};
    slot.context.surface = target;
    slot.context.font = &DefaultFont();
    slot.live = true;
    return reinterpret_cast<HDC>(&slot);
}

void ReleaseSurfaceDC(HDC dc) {
    if (Slot* slot = FindSlot(dc)) slot->live = false;
}

const SurfacePixels* SurfaceOf(HDC dc) {
    DeviceContext* context = ContextOf(dc);
    return context ? &context->surface : nullptr;
}

DeviceContext* ContextOf(HDC dc) {
    Slot* slot = FindSlot(dc);
    return slot && slot->live ? &slot->context : nullptr;
}

void DeselectFont(const Font* font) {
    for (auto& slot : Slots()) {
        // Dead slots can be passed over, as creation sets their font anew.
        if (slot->live && slot->context.font == font) slot->context.font = &DefaultFont();
    }
}

}  // namespace gdi
