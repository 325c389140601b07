/*
 * Holds the one installed backend in a function-local static, null until first set.
 */
#include "shell/backend.h"

namespace shell {
namespace {
std::unique_ptr<Backend>& Slot() {
    static std::unique_ptr<Backend> installed;
    return installed;
}
}  // namespace

void InstallBackend(std::unique_ptr<Backend> backend) {
    // Destroys the previous backend, ending the life of pointers CurrentBackend() returned
    // earlier.
    Slot() = std::move(backend);
}

Backend* CurrentBackend() {
    return Slot().get();
}

}  // namespace shell
