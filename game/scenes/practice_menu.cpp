// Placeholder until this topic is built: the least that keeps the program correct.
#include "scenes/practice_menu.h"

#include "field/field_scene.h"
#include "scenes/save_files.h"

int32_t g_practiceEnemyKind = 0;

namespace {

// The highest practice enemy kind that the live record's total clear points allow.
int32_t HighestPracticeEnemyKind(int32_t totalClearPoints) {
    struct Step {
        int32_t points;
        int32_t highestKind;
    };
    constexpr Step kSteps[] = {{50000, 23}, {45000, 22}, {40000, 21}, {35000, 20},
                               {30000, 19}, {20000, 16}, {5000, 11}};
    for (const Step& step : kSteps) {
        if (totalClearPoints >= step.points) return step.highestKind;
    }
    return 0;
}

}  // namespace

int g_practiceMenuState = 0;

void UpdatePracticeMenu() {
    g_gameSubState = kSubPlay;
}

void CyclePracticeEnemy() {
    g_practiceEnemyKind += 1;
    if (g_practiceEnemyKind > HighestPracticeEnemyKind(g_liveRecord.totalClearPoints)) {
        g_practiceEnemyKind = 0;
    }
}
