#pragma once
#include "run/run_state.h"
// The technique names of the four playable characters, numbered from 1 (0: no name), and the
// rules that pick a name from the move the player plays, by motion number of each character's
// motion table.
struct Actor;
struct CharacterRecord;

constexpr int kTechniqueNameBytes = 64;
constexpr int kTechniqueNameCounts[4] = {66, 40, 9, 9};

int PickTechniqueNameChar0(const Actor& player, const CharacterRecord& record);
int PickTechniqueNameChar1(const Actor& player, const CharacterRecord& record);
int PickTechniqueNameChar2(const Actor& player, const CharacterRecord& record);
int PickTechniqueNameChar3(const Actor& player, const CharacterRecord& record);

// Name `number` of `character`; null for 0 and for numbers outside the character's table.
const char* TechniqueName(int character, int number);
