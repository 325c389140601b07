#pragma once
// The sword table "dat/swd.dat": the 22 swords character 0 can hold.
#include <cstdint>

// One sword, 80 bytes as in the file (little-endian).
struct SwordRecord {
    uint8_t reserved0[16];
    float powerA;  // slash power
    float powerB;  // thrust power
    float bladeLength;
    int32_t element;  // Element of every hit with this sword
    int32_t leftSkillMotion;
    int32_t rightSkillMotion;
    float leftSkillStart;
    float rightSkillStart;
    uint8_t reserved1[32];
};
static_assert(sizeof(SwordRecord) == 80);

constexpr int kSwordCount = 22;
extern SwordRecord g_swordTable[kSwordCount];

// The sword record of sword `index`; a number outside the table reads as a sword with no power
// and no skill.
const SwordRecord& SwordAt(int index);

// Reads the table; a missing or short file leaves the records it lacks zero. Always true.
bool LoadSwordTable();
