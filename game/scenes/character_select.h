#pragma once
// The character select: one of the four playable characters, 2 and 3 once unlocked, chosen on
// their full-screen pictures before play starts.
#include <cstdint>

#include "scenes/picture_slots.h"

extern const PictureName g_selectPictures[5];
extern uint32_t g_selectFrameTime;
extern int g_selectStep;

bool LoadSelectPictures();
bool UpdateCharacterSelect();
// Builds the chosen character and enters the field in the room entered before the select.
void FinishCharacterSelect();
