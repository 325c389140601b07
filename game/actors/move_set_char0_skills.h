#pragma once
// Character 0's weapon skills and magic: the motions each sword's record names and the two casts.
#include "actors/actor.h"

// Passes of slot 29's 260-270 part; 0 whenever slot 29 runs below 161.
extern int g_char0PassCount;
// Steps the counter stance of slot 31 has held.
extern int g_char0StanceTimer;

bool RunChar0Motion14RightWeaponSkill(Actor* player);
bool RunChar0Motion15LeftWeaponSkill(Actor* player);
bool RunChar0Motion16RightWeaponSkill2(Actor* player);
bool RunChar0Motion17LeftWeaponSkill2(Actor* player);
bool RunChar0Motion21RightWeaponRush(Actor* player);
bool RunChar0Motion22LeftWeaponSkill3(Actor* player);
bool RunChar0Motion23LeftWeaponSkill4(Actor* player);
bool RunChar0Motion24RightWeaponSkill3(Actor* player);
bool RunChar0Motion25MagicSkill(Actor* player);
bool RunChar0Motion26ChannelledMagic(Actor* player);
bool RunChar0Motion27LeftWeaponSkill5(Actor* player);
bool RunChar0Motion28LeftWeaponSkill6(Actor* player);
bool RunChar0Motion29LeftWeaponSkill7(Actor* player);
bool RunChar0Motion30RightWeaponSkill4(Actor* player);
bool RunChar0Motion31LeftWeaponSkill8(Actor* player);
bool RunChar0Motion32LeftWeaponSkill9(Actor* player);
bool RunChar0Motion36RushCombo(Actor* player);
