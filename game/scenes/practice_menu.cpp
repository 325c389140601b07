// Placeholder until this topic is built: the least that keeps the program correct.
// Tests can make it fail by name through the fault registry.
#include "scenes/practice_menu.h"
#include "host/faults.h"
#include "win32/win32.h"

void CyclePracticeEnemy() {
    faults::ShouldFail("CyclePracticeEnemy");
}
