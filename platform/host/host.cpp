/*
 * Holds the one installed host in a function-local static, which is built on first use and so is
 * ready even during static initialization; callers only borrow the host.
 */
#include "host/host.h"

#include <cstdio>
#include <cstdlib>

namespace host {
namespace {
std::unique_ptr<Host>& Slot() {
    static std::unique_ptr<Host> installed;
    return installed;
}
}  // namespace

void InstallHost(std::unique_ptr<Host> host) {
    Slot() = std::move(host);
}

bool HasHost() {
    return Slot() != nullptr;
}

Host& CurrentHost() {
    if (!Slot()) {
        std::fprintf(stderr, "internal error: no host installed before the first platform call\n");
        std::abort();
    }
    return *Slot();
}

}  // namespace host
