// Every fuzz program starts with the stand-in's log off: nearly every input is refused, and
// writing each refusal would slow the run several times over.
#include "host/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    host::SetLogQuiet(true);
    return 0;
}
