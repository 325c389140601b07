// Placeholder until this topic is built: the least that keeps the program correct.
// Tests can make it fail by name through the fault registry.
#include "engine/resource_lists.h"
#include "host/faults.h"
#include "win32/win32.h"

bool LoadWaves() {
    faults::ShouldFail("LoadWaves");
    return true;
}

bool LoadMidis() {
    return !faults::ShouldFail("LoadMidis");
}
