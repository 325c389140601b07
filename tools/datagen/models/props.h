#pragma once
// The single-mesh models: swords, magic, items, the radar compass and markers, the ring stars.
#include "xfile/xfile.h"

namespace models {

// Sword n of the sword table: the blade runs from the hand frame's origin along -z to the tip at
// (0, 0, -bladeLength); the grip lies behind the origin.
xfile::File BuildSword(int index, float bladeLength, int element);
// Magic models 1-12 ("obj/skill/skill01" ...).
xfile::File BuildMagic(int number);
// Item model index 0-12 (ItemCode - 1).
xfile::File BuildItem(int index);
xfile::File BuildCompass();
xfile::File BuildHeroMarker();
xfile::File BuildEnemyMarker();
// 0 "Star", 1 "star_R", 2 "star_L".
xfile::File BuildStar(int which);

}  // namespace models
