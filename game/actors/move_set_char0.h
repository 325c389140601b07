#pragma once
// The move set of playable character 0 (twin swords): the basic chain, the charged requests and
// the escape move, and the table of all its motions.
#include "actors/motion_dispatch.h"

constexpr int kChar0MotionCount = 37;
extern const MotionHandler g_char0MotionTable[kChar0MotionCount];

// Pass counter of the motions that run a section more than once; 0 whenever the player is not
// in a motion.
extern int g_skillStage;

bool RunChar0Motion00RightStrike(Actor* player);
bool RunChar0Motion01RightTripleStrike(Actor* player);
bool RunChar0Motion02RightHeavyStrike(Actor* player);
bool RunChar0Motion03LeftSlash(Actor* player);
bool RunChar0Motion04LeftSlash2(Actor* player);
bool RunChar0Motion05LeftSlash3(Actor* player);
bool RunChar0Motion06LeftSlash4(Actor* player);
bool RunChar0Motion07LeftThrust(Actor* player);
bool RunChar0Motion08RightSlash(Actor* player);
bool RunChar0Motion09LeftFinisher(Actor* player);
bool RunChar0Motion10SkillType4(Actor* player);
bool RunChar0Motion11SkillType5(Actor* player);
bool RunChar0Motion12SkillType1(Actor* player);
bool RunChar0Motion13SkillType2(Actor* player);
bool RunChar0Motion18SkillType7(Actor* player);
bool RunChar0Motion19SkillType9(Actor* player);
bool RunChar0Motion20SkillType8(Actor* player);
