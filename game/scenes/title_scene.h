#pragma once
// The title scene: two logos, the title picture with its story / practice menu, a loading
// picture, and the start of a story or a practice run.
#include <cstdint>

#include "scenes/picture_slots.h"

// Set once the game objects have been created in this run of the program.
extern int g_gameObjectsCreated;

extern const PictureName g_titlePictures[8];
extern uint32_t g_titleFrameTime;
extern int g_titleStep;

bool LoadTitlePictures();
bool UpdateTitleLogos();
bool UpdateTitleMenu();
bool FinishTitleScene();
