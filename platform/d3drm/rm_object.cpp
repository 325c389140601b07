#include "d3drm/rm_object.h"

#include <map>

namespace rm {
namespace {

uint64_t g_nextSerial = 1;

// Every live object by creation serial, so that the first created is found first.
std::map<uint64_t, ObjectCore*>& LiveObjects() {
    static std::map<uint64_t, ObjectCore*> live;
    return live;
}

}  // namespace

ObjectCore::ObjectCore() : serial_(g_nextSerial++) {
    LiveObjects().emplace(serial_, this);
}

ObjectCore::~ObjectCore() {
    LiveObjects().erase(serial_);
}

void ObjectCore::RunDestroyCallbacks() {
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (const auto& [callback, arg] : callbacks)
        callback(AsObject(), arg);
}

IDirect3DRMObject* FindNamed(const std::string& name) {
    for (const auto& [serial, object] : LiveObjects()) {
        if (object->Findable() && object->name_ == name) return object->AsObject();
    }
    return nullptr;
}

}  // namespace rm

namespace d3drm {

int LiveObjectCount() {
    return static_cast<int>(rm::LiveObjects().size());
}

}  // namespace d3drm
