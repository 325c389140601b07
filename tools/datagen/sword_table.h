#pragma once
// The 22 swords of dat/swd.dat. The sword models are built to these blade lengths: the blade runs
// from the hand frame's origin along -z to (0, 0, -bladeLength), where the game puts its hit point.
namespace datagen {

enum Element {
    kElementNone = 0,
    kElementFire = 1,
    kElementThunder = 2,
    kElementIce = 3,
    kElementHoly = 4
};

struct SwordRecord {
    float powerA;  // slash (斬)
    float powerB;  // thrust (突)
    float bladeLength;
    int element;
    int leftSkillMotion;
    int rightSkillMotion;
    float leftSkillStart;
    float rightSkillStart;
};

constexpr int kSwordCount = 22;
constexpr int kSwordRecordSize = 80;

// clang-format off
constexpr SwordRecord kSwords[kSwordCount] = {
    // powerA powerB blade element         left skill   right skill
    {22, 17, 1.00f, kElementHoly,    15, 14, 180, 187},  // 0 crest sword
    {19, 18, 0.95f, kElementNone,    17, 16, 160, 190},  // 1
    {15, 22, 1.05f, kElementNone,    22, 21, 137,  80},  // 2 rapier
    {20, 20, 0.90f, kElementHoly,    15, 21, 180,  80},  // 3
    {24, 19, 1.05f, kElementIce,     15, 14, 180, 187},  // 4
    {27, 18, 1.10f, kElementThunder, 23, 16, 230, 190},  // 5
    {25, 25, 1.10f, kElementHoly,    36, 36,  80,  80},  // 6
    {20,  1, 0.85f, kElementNone,    15, 16, 180, 190},  // 7 hammer
    {30, 10, 1.20f, kElementNone,    15, 16, 180, 190},  // 8 broad blade
    {20, 28, 1.10f, kElementThunder, 15, 14, 180, 187},  // 9
    {27, 26, 1.15f, kElementFire,    15, 14, 180, 187},  // 10
    {35, 35, 1.15f, kElementNone,    23, 24, 230, 235},  // 11 katana
    {24, 30, 1.10f, kElementIce,     22, 21, 137,  80},  // 12
    {30, 18, 1.15f, kElementFire,    17, 24, 160, 235},  // 13
    {50, 50, 1.25f, kElementNone,    27, 24, 170, 235},  // 14 soul eater
    {32, 26, 1.20f, kElementHoly,    28, 14, 100, 187},  // 15
    {36, 35, 1.20f, kElementFire,    22, 14, 137, 187},  // 16
    {41, 29, 1.15f, kElementIce,     31, 14, 235, 187},  // 17 katana
    {32, 39, 1.25f, kElementThunder, 32, 14, 240, 187},  // 18
    {38, 33, 1.25f, kElementHoly,    23, 30, 230, 235},  // 19
    {77, 77, 1.20f, kElementNone,    29, 30, 160, 235},  // 20 katana
    {50, 50, 1.30f, kElementThunder, 32, 16, 240, 190},  // 21 long reach
};
// clang-format on

}  // namespace datagen
