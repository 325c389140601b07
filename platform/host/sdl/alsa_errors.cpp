#include "host/sdl/alsa_errors.h"

#include <dlfcn.h>

namespace host {
namespace {

// The library's error handler: file, line, function, error number, then a printf format.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void MuteAlsaErrors() {
    // SDL loads the same library by the same name, so the handler set here is the one it meets.
    // The library stays loaded for the process: the handler must stay in place when SDL unloads
    // its own reference.
    static void* const library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    auto setHandler =
        reinterpret_cast<SetAlsaErrorHandler>(::dlsym(library, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(IgnoreAlsaError);
}

}  // namespace host
