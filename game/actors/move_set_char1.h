#pragma once
// The move set of playable character 1 (fists): punches, kicks, requests and magic.
#include "actors/motion_dispatch.h"

struct IDirect3DRMFrame;

constexpr int kChar1MotionCount = 39;
extern const MotionHandler g_char1MotionTable[kChar1MotionCount];

// Each hitting motion's own hit flag, by slot: 1 once its current window has hit.
extern int g_char1HitFlags[kChar1MotionCount];
// Whether slots 24 and 28 have gone back for their second pass.
extern int g_char1RepeatDone24;
extern int g_char1RepeatDone28;
// The rush of slot 25: its stage 0-5 and the passes of stages 0-4 it has completed.
extern int g_char1RushStage;
extern int g_char1RushPasses;
// Slot 37: shots fired and aiming steps of the current shot.
extern int g_char1ShotCount;
extern int g_char1AimHold;
// Steps the counter stance of slot 38 has held.
extern int g_char1StanceTimer;

// The four hit sources: the fists hang below the hands, the kicks hit from the shoes.
IDirect3DRMFrame* Char1LeftFist(const Actor& player);
IDirect3DRMFrame* Char1RightFist(const Actor& player);
IDirect3DRMFrame* Char1LeftFoot();
IDirect3DRMFrame* Char1RightFoot();

// A pending command other than `ownCommand` takes over once the time is past `after`.
bool ChainChar1Past(Actor* player, float after, int ownCommand);
// The end of a request: idle, the presses and the command cleared.
bool EndChar1Request(Actor* player);

bool RunChar1Motion20Magic1A(Actor* player);
bool RunChar1Motion21Magic1B(Actor* player);
bool RunChar1Motion22Magic1C(Actor* player);
bool RunChar1Motion27Special7A(Actor* player);
bool RunChar1Motion28Special7B(Actor* player);
bool RunChar1Motion29Special7C(Actor* player);
bool RunChar1Motion30Special8A(Actor* player);
bool RunChar1Motion31Special8B(Actor* player);
bool RunChar1Motion32Special8C(Actor* player);
bool RunChar1Motion33Special9A(Actor* player);
bool RunChar1Motion34Special9B(Actor* player);
bool RunChar1Motion35Special9C(Actor* player);
bool RunChar1Motion36Special10A(Actor* player);
bool RunChar1Motion37Special10B(Actor* player);
bool RunChar1Motion38Special10C(Actor* player);
