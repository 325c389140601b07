#pragma once
// The staff roll that ends a story run, the results of the run and the clear points they earn,
// with the rewards the points unlock.
#include <cstdint>

#include "scenes/picture_slots.h"

// The unlock messages of the run's results, reset by every new game.
extern int g_unlockMessageA;  // 0 none, 1-10: the highest total threshold crossed in the run
extern int g_unlockMessageB;  // 0 none, 1-3 a fast clear on difficulty 0-2, 4-5 character 2-3

// The longest clear time counted, two hours.
constexpr uint32_t kMaxClearTimeMs = 7200000;

extern const PictureName g_staffRollPictures[3];
extern uint32_t g_staffRollFrameTime;
extern int g_staffRollStep;

bool LoadStaffRollPictures();
bool UpdateStaffRoll();
// The results of the finished run: time, points, converted items, unlocks, and the save.
void ComputeClearPoints();
