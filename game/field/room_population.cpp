/*
 * Empties a room of enemies and effects and fills the next with enemies and pickups chosen from
 * constant tables. ClearRoomActors does the first half and PopulateRoom the second, which needs
 * the player already placed because it turns the enemies towards it. The choices rest on the
 * room's visit count and the difficulty, for pickups also on the character, the number of enemies
 * defeated and the records. FindRoomSpawns only fills an array; PopulateRoom does the spawning.
 * Enemies use actor slots 1 to 3, held in array entries 0 to 2.
 */
#include "field/room_population.h"

#include <algorithm>

#include "actors/actor.h"
#include "actors/attack_input.h"
#include "actors/combo_files.h"
#include "actors/enemy_spawning.h"
#include "effects/effect_pool.h"
#include "effects/effect_shapes.h"
#include "engine/options.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "field/room_pickups.h"
#include "field/world_grid.h"
#include "run/run_state.h"
#include "win32/win32.h"

namespace {

// When the enemies of a room come: v = the room's visits, d = the difficulty.
enum Schedule : int {
    kScheduleF,   // v 0 every d; v 1 at d 1, 2; v 2 at d 2; then none
    kScheduleT,   // as F, but at v 0 slot 3 only at d 2
    kScheduleS,   // as F, but at v 0 slots 2 and 3 only at d 2
    kScheduleV,   // v 0 the first line at every d; later the second line timed as F
    kScheduleVS,  // v 0 the first line timed as S; later the second line timed as F
    kScheduleA,   // every entry
    kScheduleX,   // its own rows (kSpecialSpawns)
    kScheduleNone,
};

constexpr int kNoEnemy = -1;

// The height comes last so that a row may leave it out: {7, 3, -3, 1} in room 55 is kind 7 at x 3,
// z -3, y 1. RoomSpawn takes x, y, z in that order, so values can't be moved between the two brace
// for brace; ToRoomSpawn does the reordering.
struct Spawn {
    int kind;
    float x, z;
    float y = 0;
};

constexpr Spawn kEmpty = {kNoEnemy, 0, 0};

// A filled later[0] makes FindRoomSpawns switch to the second line once visits is above 0. With
// kind -1 there, the first line serves for every visit.
struct RoomEnemies {
    Schedule schedule;
    Spawn first[3];
    Spawn later[3];  // V and VS; room 32 moves its third enemy; kind -1 elsewhere
    bool bossAura;   // the first line's slot-1 enemy carries the boss aura
};

constexpr RoomEnemies F(Spawn a, Spawn b, Spawn c) {
    return {kScheduleF, {a, b, c}, {kEmpty, kEmpty, kEmpty}, false};
}
constexpr RoomEnemies T(Spawn a, Spawn b, Spawn c) {
    return {kScheduleT, {a, b, c}, {kEmpty, kEmpty, kEmpty}, false};
}
constexpr RoomEnemies S(Spawn a, Spawn b, Spawn c) {
    return {kScheduleS, {a, b, c}, {kEmpty, kEmpty, kEmpty}, false};
}
// The boss stands alone in slot 1 at visits 0 and wears the aura. After that a, b and c take slots
// 1 to 3 without one.
constexpr RoomEnemies V(Spawn boss, Spawn a, Spawn b, Spawn c) {
    return {kScheduleV, {boss, kEmpty, kEmpty}, {a, b, c}, true};
}
// Having no second line and a schedule that always holds, the boss comes back with its aura each
// time the room is populated.
constexpr RoomEnemies Boss(Spawn boss) {
    return {kScheduleA, {boss, kEmpty, kEmpty}, {kEmpty, kEmpty, kEmpty}, true};
}
// For rooms whose enemies come from kSpecialSpawns or from a branch of their own in
// FindRoomSpawns. The empty lines are never read; the entry keeps the table's numbering whole.
constexpr RoomEnemies kSpecial = {
    kScheduleX, {kEmpty, kEmpty, kEmpty}, {kEmpty, kEmpty, kEmpty}, false};
constexpr RoomEnemies kNobody = {
    kScheduleNone, {kEmpty, kEmpty, kEmpty}, {kEmpty, kEmpty, kEmpty}, false};

constexpr int kFirstRoom = 1;
constexpr int kLastRoom = 79;
constexpr int kPracticeRoom = 79;
constexpr int kLastBossRoom = 78;

// Rooms 1-79 in order: slot 1, 2, 3 as kind (x, z, y).
constexpr RoomEnemies kRoomEnemies[] = {
    /* 1 */ T({0, 0, 0}, {0, -3, 5}, {0, 3, 5}),
    /* 2 */ F({0, 7, 0}, {1, 4, 7}, {3, 0, -6}),
    /* 3 */ F({0, 7, 0}, {3, 1, -3}, {3, -5, 5}),
    /* 4 */ F({0, 0, 7}, {3, 0, 0}, {0, -6, 2}),
    /* 5 */ T({0, 7, 0}, {1, -3, -2}, {1, -4, 4}),
    /* 6 */ F({0, 0, -3}, {1, -7, 0}, {0, 7, 0}),
    /* 7 */ F({0, -7, 0}, {0, -6, 7}, {3, -2, -3}),
    /* 8 */ V({16, 0, -4}, {6, 0, -4}, {6, -5, 0}, {6, 5, 0}),
    /* 9 */ T({3, 0, 0}, {3, 0, 7}, {6, 7, 0}),
    /* 10 */ F({3, 0, 0}, {4, -7, 0}, {5, 0, 7}),
    /* 11 */ F({5, 0, -5}, {4, -5, 3}, {4, 5, 3}),
    /* 12 */ V({12, 0, 4}, {2, 0, 4}, {1, -5, 0}, {1, 5, 0}),
    /* 13 */ T({3, 0, 7}, {3, 4, -4}, {3, -4, -5}),
    /* 14 */ F({1, 7, 0}, {1, -7, 0}, {1, 0, 6}),
    /* 15 */ F({0, -7, 0}, {1, 2, -2}, {3, -4, 6}),
    /* 16 */ F({0, 0, 0}, {1, 7, 0}, {1, -5, -8}),
    /* 17 */ F({1, 0, 7}, {1, 0, -7}, {3, -7, 0}),
    /* 18 */ T({4, 0, 4}, {4, -5, 0}, {4, 5, 0}),
    /* 19 */ F({7, 0, 0}, {6, 0, -7}, {6, 0, 7}),
    /* 20 */ F({7, 0, -7}, {7, -6, 0}, {7, 0, 7}),
    /* 21 */ T({0, -7, 0}, {3, 7, 0}, {3, 0, 7}),
    /* 22 */ T({4, 7, 0}, {6, 0, -7}, {4, -7, 0}),
    /* 23 */ F({6, 0, 0}, {6, -7, 0}, {3, 7, 0}),
    /* 24 */ kNobody,
    /* 25 */ F({1, -7, 0}, {7, 0, 0}, {1, 7, 0}),
    /* 26 */ T({6, 0, 7}, {6, 5, -2.5f}, {6, -5, -2.5f}),
    /* 27 */ F({4, -7, 0}, {3, 0, 0}, {4, 7, 0}),
    /* 28 */ T({5, -7, 0}, {5, 0, 7}, {5, 0, -7}),
    /* 29 */ F({2, 0, 4}, {1, -5, 0}, {1, 5, 0}),
    /* 30 */ T({6, 0, -7}, {4, 0, 0}, {4, 0, 7}),
    /* 31 */ kSpecial,
    /* 32 */
    {kScheduleT, {{8, 0, 0}, {8, 0, 7}, {8, 7, 0}}, {{8, 0, 0}, {8, 0, 7}, {8, 0, -7}}, false},
    /* 33 */ S({8, 0, 7}, {8, -7, 0}, {8, 7, 0}),
    /* 34 */ T({8, 0, 0}, {8, 0, 7}, {8, -7, 0}),
    /* 35 */ F({6, 0, -7}, {6, -3, 2}, {6, 3, 2}),
    /* 36 */ V({14, -4, 0}, {2, -4, 0}, {1, 0, -5}, {1, 0, 5}),
    /* 37 */ F({1, 0, -7}, {1, 0, 7}, {4, -7, 0}),
    /* 38 */ F({3, 6, -3}, {4, -5, 0}, {5, -3, 7}),
    /* 39 */ F({4, 0, -7}, {4, -7, 4}, {4, 4, 4}),
    /* 40 */ F({5, 3, 7}, {5, 0, 0}, {5, -7, 0}),
    /* 41 */ F({3, 0, -7}, {8, -5, 3}, {8, 5, 3}),
    /* 42 */ F({3, 0, -7}, {8, -5, 3}, {8, 5, 3}),
    /* 43 */ F({3, 0, -7}, {8, -5, 3}, {8, 5, 3}),
    /* 44 */ F({5, 0, -7}, {5, -9, 0}, {5, 0, 3}),
    /* 45 */ kSpecial,
    /* 46 */ F({5, 0, -7}, {4, 0, 0}, {5, 0, 7}),
    /* 47 */ V({13, 0, 4}, {2, 0, 4}, {3, -5, 0}, {3, 5, 0}),
    /* 48 */ F({3, 0, -7}, {4, 0, 0}, {3, 7, 0}),
    /* 49 */ F({7, -7, 0}, {5, 0, 0}, {7, 0, -7}),
    /* 50 */ Boss({19, 0, 4}),
    /* 51 */ Boss({17, 0, 4}),
    /* 52 */ Boss({18, 0, 4}),
    /* 53 */ T({2, -4, 0}, {2, 0, -5}, {2, 0, 5}),
    /* 54 */ F({2, -4, 0}, {4, 0, -5}, {4, 0, 5}),
    /* 55 */ F({5, 0, -7}, {7, 3, -3, 1}, {7, -7, 0}),
    /* 56 */ F({2, 0, 0}, {1, 7, 0}, {1, 0, 7}),
    /* 57 */ F({2, 0, -5}, {4, -7, 0}, {4, 7, 0}),
    /* 58 */ F({2, 0, 7}, {0, -7, 0}, {0, 7, 0}),
    /* 59 */ F({2, 0, 5}, {4, -7, 0}, {4, 7, 0}),
    /* 60 */ F({2, 0, 0}, {1, -7, 0}, {1, 0, 7}),
    /* 61 */ S({10, -4, 0}, {2, 0, 5}, {2, 0, -5}),
    /* 62 */ F({2, -5, 0}, {8, 0, 5}, {8, 0, -5}),
    /* 63 */ T({2, -7, 0}, {3, 0, 0, 2}, {2, 5, 0, 4.5f}),
    /* 64 */ kSpecial,
    /* 65 */ T({2, 7, 0}, {3, 0, 0, 2}, {2, -5, 0, 4.5f}),
    /* 66 */ F({2, 5, 0}, {8, 0, 5}, {8, 0, -5}),
    /* 67 */ S({9, 4, 0}, {2, 0, 5}, {2, 0, -5}),
    /* 68 */ F({2, 0, 0}, {4, 7, 0}, {5, 0, -7}),
    /* 69 */ F({2, 0, 2}, {8, -7, 0}, {8, 7, 0}),
    /* 70 */ kSpecial,
    /* 71 */ F({2, 0, 2}, {8, -7, 0}, {8, 7, 0}),
    /* 72 */ F({2, 0, 0}, {4, -7, 0}, {5, 0, -7}),
    /* 73 */
    {kScheduleVS, {{11, 0, 4}, {4, -5, 0}, {5, 5, 0}}, {{11, 0, 4}, {2, -5, 0}, {2, 5, 0}}, false},
    /* 74 */ kNobody,
    /* 75 */ kSpecial,
    /* 76 */ F({3, 0, -6, 8}, {2, 0, 0, 10}, {3, 0, 5, 13}),
    /* 77 */ F({2, 0, -6, 19.5f}, {2, 0, 0, 22.5f}, {2, 0, 6, 25.5f}),
    /* 78 */ kSpecial,
    /* 79 */ kSpecial,
};
// The table is indexed by room - 1, so a missing or extra row would shift the rooms after it. The
// build stops here instead.
static_assert(sizeof(kRoomEnemies) / sizeof(kRoomEnemies[0]) == kLastRoom - kFirstRoom + 1);

// Difficulty d is the bit 1 << d, so kD12 holds for 1 and 2, and kD0 | kD2 skips the middle one.
constexpr int kD0 = 1;
constexpr int kD1 = 2;
constexpr int kD2 = 4;
constexpr int kD12 = kD1 | kD2;
constexpr int kDAll = kD0 | kD1 | kD2;
constexpr int kLaterVisits = -1;  // every visit count above 0

// The rows of the rooms that keep their own schedule.
struct SpecialSpawn {
    int room;
    int visits;  // or kLaterVisits
    // A mask of the kD bits, not a difficulty number.
    int difficulties;
    // 1 to 3, the actor slot; it is written to entry slot - 1 without a check.
    int slot;
    Spawn spawn;
    bool aura;
};

constexpr SpecialSpawn kSpecialSpawns[] = {
    {31, 0, kDAll, 1, {11, 0, -4}, false},
    {31, 0, kDAll, 2, {3, 5, 0}, false},
    {31, 0, kDAll, 3, {3, -5, 0}, false},
    {31, 1, kD12, 1, {10, 5, 0}, false},
    {31, 1, kD12, 3, {9, -5, 0}, false},
    {31, 2, kD2, 1, {11, 0, -4}, false},
    {31, 2, kD2, 2, {2, 5, 0}, false},
    {31, 2, kD2, 3, {2, -5, 0}, false},
    {45, 0, kD0 | kD2, 1, {15, 4, 0}, true},
    {45, 0, kD1, 1, {15, 0, 5}, true},
    {45, 0, kD1, 2, {15, 0, -5}, true},
    {45, 0, kD2, 2, {15, 0, 5}, true},
    {45, 0, kD2, 3, {15, 0, -5}, true},
    {45, kLaterVisits, kDAll, 1, {2, 4, 0}, false},
    {45, kLaterVisits, kDAll, 2, {4, 0, 5}, false},
    {45, kLaterVisits, kDAll, 3, {4, 0, -5}, false},
    {64, 0, kDAll, 1, {11, 0, 4}, false},
    {64, 0, kD2, 2, {3, -5, 0}, false},
    {64, 0, kD2, 3, {3, 5, 0}, false},
    {64, 1, kD12, 2, {10, -5, 0}, false},
    {64, 1, kD12, 3, {9, 5, 0}, false},
    {64, 2, kD2, 1, {11, 0, 4}, false},
    {64, 2, kD2, 2, {2, -5, 0}, false},
    {64, 2, kD2, 3, {2, 5, 0}, false},
    {70, 0, kDAll, 1, {9, -7, 0}, false},
    {70, 0, kDAll, 2, {9, 7, 0}, false},
    {70, 1, kD12, 1, {9, -7, 0}, false},
    {70, 1, kD12, 2, {10, 7, 0}, false},
    {70, 2, kD2, 1, {10, -7, 0}, false},
    {70, 2, kD2, 2, {10, 7, 0}, false},
    {75, 0, kDAll, 1, {11, 0, 5, 8}, false},
    {75, 0, kD2, 2, {3, 5, -3, 8}, false},
    {75, 0, kD2, 3, {3, -5, -3, 8}, false},
    {75, 1, kD12, 1, {10, 5, -3, 8}, false},
    {75, 1, kD12, 2, {9, -5, -3, 8}, false},
    {75, 2, kD2, 1, {11, 0, 5, 8}, false},
    {75, 2, kD2, 2, {2, 5, -3, 8}, false},
    {75, 2, kD2, 3, {2, -5, -3, 8}, false},
};

// The forms of the last boss, one per visit, and the aura each wears.
struct LastBossForm {
    float auraScale;
    float auraColor[3];
};

// The visit count is added to this to get the kind, so the kinds of the forms must follow one
// another in the enum, in the order of kLastBossForms.
constexpr int kFirstLastBossKind = kEnemyPrince;
constexpr LastBossForm kLastBossForms[] = {
    {2.0f, {1.0f, 0.6f, 0.9f}},
    {3.0f, {1.0f, 0.5f, 0.7f}},
    {4.0f, {1.0f, 0.5f, 0.5f}},
    {4.0f, {0.5f, 0.5f, 0.8f}},
};
constexpr int kLastBossFormCount = sizeof(kLastBossForms) / sizeof(kLastBossForms[0]);

// Whether the slot's enemy of a standard line comes at (v, d).
bool TimedAsF(int v, int d) {
    // The room thins out sooner at lower difficulties: it is empty from visits 1 at difficulty 0,
    // from visits 2 at 1 and from visits 3 at 2.
    if (v == 0) return true;
    if (v == 1) return d == 1 || d == 2;
    if (v == 2) return d == 2;
    return false;
}

// The slot rules of T and S count only at v 0; afterwards each slot follows the common timing.
// Under T, slot 3 stays away at v 0, d 1 but comes at v 1, d 1, so a second visit can bring more
// enemies than the first.
bool IsSpawned(Schedule schedule, int v, int d, int slot) {
    switch (schedule) {
        case kScheduleF:
        case kScheduleV:
            return TimedAsF(v, d);
        case kScheduleT:
            return v == 0 && slot == 3 ? d == 2 : TimedAsF(v, d);
        case kScheduleS:
        case kScheduleVS:
            return v == 0 && slot >= 2 ? d == 2 : TimedAsF(v, d);
        case kScheduleA:
            return true;
        default:
            return false;
    }
}

RoomSpawn ToRoomSpawn(const Spawn& spawn, bool aura) {
    return {spawn.kind, spawn.x, spawn.y, spawn.z, aura};
}

// Writes only the slots whose rows match, so the caller must have filled the array with empty
// entries. Room 45 at v 0 gives one enemy at difficulty 0, two at 1 and three at 2; from v 1 on,
// its kLaterVisits rows put three others there at every difficulty.
void FindSpecialSpawns(int room, int v, int d, RoomSpawn spawns[3]) {
    for (const SpecialSpawn& row : kSpecialSpawns) {
        if (row.room != room || !(row.difficulties & (1 << d))) continue;
        // A kLaterVisits row drops out only at v 0; any other row needs the exact count.
        if (row.visits == kLaterVisits ? v < 1 : row.visits != v) continue;
        spawns[row.slot - 1] = ToRoomSpawn(row.spawn, row.aura);
    }
}

void FindLastBossSpawn(int v, RoomSpawn spawns[3]) {
    // One form for each of visits 0 to 3. From 4 on the array stays empty and nobody comes.
    if (v < 0 || v >= kLastBossFormCount) return;
    spawns[0] = {kFirstLastBossKind + v, 0, 28, 5, true};
}

// Every aura outside the last boss room has scale 2 and the first form's colour. In room 78 the
// visit count picks the row, so at visits 2 the third form gets scale 4 and the colour 1, 0.5,
// 0.5.
void SpawnAura(int slot, int room, int visits) {
    float scale = 2.0f;
    const float* color = kLastBossForms[0].auraColor;
    if (room == kLastBossRoom && visits >= 0 && visits < kLastBossFormCount) {
        scale = kLastBossForms[visits].auraScale;
        color = kLastBossForms[visits].auraColor;
    }
    SpawnEffect(kEffectChargeAura, kShapeCone, slot, g_sceneFrame, 3, 1.0f, scale, 2.0f, 0, 0, 0,
                color[0], color[1], color[2], kTexPower, 0, 0);
}

// ---- pickups ----

constexpr int kSword = kPickupSword;
constexpr int kMagic = kPickupMagic;
constexpr int kItem = kPickupItem;

// What the tests of the pickup rules may look at, gathered once for each room so that every rule
// is judged on the same values.
struct PickupContext {
    int visits;
    int difficulty;
    int character;
    int defeated;
};

using PickupTest = bool (*)(const PickupContext&);

struct PickupRule {
    int room;
    // 0 or 1; it indexes the two pickup slots, the room's pickupTaken and the `placed` flags.
    int slot;
    int kind;
    int index;  // sword number, magic number or item model index (ItemCode - 1)
    float x, y, z;
    PickupTest when;
};

bool Always(const PickupContext&) {
    return true;
}
bool Hard(const PickupContext& c) {
    return c.difficulty == 2;
}
bool NotEasy(const PickupContext& c) {
    return c.difficulty == 1 || c.difficulty == 2;
}
// Wants exactly one visit: at visits 0 or 2 the reward is not laid out.
bool Char0AfterBoss(const PickupContext& c) {
    return c.character == 0 && c.visits == 1;
}
bool Char0NotEasy(const PickupContext& c) {
    return c.character == 0 && NotEasy(c);
}
bool Char1NotEasy(const PickupContext& c) {
    return c.character == 1 && NotEasy(c);
}

// The three diaries (codes 11-13) counted slot by slot in the live record's bag.
int DiariesCarried() {
    // Items are stored as model index + 1, so the codes 11 to 13 are the indices 10, 11 and 12
    // that rooms 60, 55 and 2 lay out in kPickupRules.
    int count = 0;
    for (int32_t item : g_liveRecord.items)
        if (item >= 11 && item <= 13) count += 1;
    return count;
}

// Needs difficulty 2, sword 0 owned in the character records 2 and 3, and three diaries in the
// live bag. The character is left to the rules of room 74, which offer a sword to character 0 and
// a magic to character 1.
bool LastRewardOpen(const PickupContext& c) {
    return c.difficulty == 2 && g_characterRecords[2].swordOwned[0] != 0 &&
           g_characterRecords[3].swordOwned[0] != 0 && DiariesCarried() == 3;
}

// Rules of one slot are tried in order; the first whose test holds is placed.
constexpr PickupRule kPickupRules[] = {
    {1, 0, kMagic, 1, 0, 0.5f, 0,
     [](const PickupContext& c) { return c.character == 1 && c.visits == 1; }},
    {1, 0, kItem, 4, 0, 0.5f, 0, [](const PickupContext& c) { return c.defeated > 200; }},
    {2, 0, kItem, 2, -1, 0, -6, Always},
    {2, 1, kItem, 12, 3, 0, -2, Hard},
    {2, 1, kItem, 2, 3, 0, -2, Always},
    {4, 0, kItem, 6, -6, 0.5f, 6, Always},
    {5, 0, kItem, 2, 5, 0, -9, Always},
    {8, 0, kSword, 2, 0, 0, 0, Char0AfterBoss},
    {12, 0, kSword, 3, 0, 0, 0, Char0AfterBoss},
    {13, 0, kItem, 1, -5, 0, 2, Always},
    {14, 0, kItem, 3, -9, 0.5f, 4, Always},
    {18, 0, kSword, 16, 0, 0, 0, Char0NotEasy},
    {18, 0, kMagic, 7, 0, 0.5f, 0, Char1NotEasy},
    {25, 0, kItem, 6, -3, 0.5f, 1, Always},
    {26, 0, kItem, 2, -8, 0, -13, Always},
    {28, 0, kItem, 6, -13, 0.5f, -5, Always},
    {29, 0, kSword, 9, 0, 0, 0, [](const PickupContext& c) { return c.character == 0; }},
    {29, 0, kMagic, 2, 0, 0.5f, 0, [](const PickupContext& c) { return c.character == 1; }},
    {30, 0, kItem, 1, -4, 0, 7, Always},
    {31, 0, kItem, 8, 0, 0.5f, 0,
     [](const PickupContext& c) { return NotEasy(c) && c.defeated > 200; }},
    {31, 0, kItem, 4, 0, 0.5f, 0, Always},
    {33, 0, kItem, 3, -5, 0.5f, -7, Always},
    {36, 0, kSword, 4, 0, 0, 0, Char0AfterBoss},
    {37, 0, kItem, 1, -5, 0, -2, Always},
    {38, 0, kItem, 1, -8, 0, -10, Always},
    {39, 0, kItem, 7, -10, 0.5f, 7, Always},
    {41, 0, kItem, 2, 8, 0, -4, Always},
    {42, 0, kItem, 2, -8, 0, -4, Always},
    {43, 0, kItem, 2, 9, 0, 4, Always},
    {44, 0, kItem, 1, -8, 0, 0, Always},
    {45, 0, kSword, 8, 0, 0, 0, Char0AfterBoss},
    {47, 0, kSword, 10, 0, 0, 0, Char0AfterBoss},
    {49, 0, kItem, 2, 4, 0, 10, Always},
    {53, 0, kItem, 9, 0, 0.5f, 0, NotEasy},
    {54, 0, kSword, 18, 0, 0, 0, Char0NotEasy},
    {54, 0, kMagic, 9, 0, 0.5f, 0,
     [](const PickupContext& c) {
         // Has to stand before the Char1NotEasy rule of the same slot, which also holds at
         // difficulty 2 and would win if tried first. With 150 defeated this test fails and magic
         // 8 is laid out instead of 9.
         return c.character == 1 && c.difficulty == 2 && c.defeated > 200;
     }},
    {54, 0, kMagic, 8, 0, 0.5f, 0, Char1NotEasy},
    {55, 0, kItem, 2, 3, 1, 3, Always},
    {55, 1, kItem, 11, -9.5f, 0, 4.5f,
     [](const PickupContext& c) { return Hard(c) && c.defeated > 100; }},
    {55, 1, kItem, 2, -9.5f, 0, 4.5f, Always},
    {56, 0, kItem, 2, -9, 0, -1, Always},
    {60, 0, kItem, 10, 7, 0, -1,
     [](const PickupContext& c) { return Hard(c) && c.defeated > 300; }},
    {60, 0, kItem, 2, 7, 0, -1, Always},
    {61, 0, kSword, 12, 0, 0, 0, Char0NotEasy},
    {64, 0, kItem, 3, -9, 0.5f, 9, Always},
    {67, 0, kSword, 13, 0, 0, 0, Char0NotEasy},
    {72, 0, kItem, 2, 7, 0, 5, Always},
    {73, 0, kSword, 15, 0, 0, 0, Char0NotEasy},
    {74, 0, kSword, 20, 0, 0, 0,
     [](const PickupContext& c) { return c.character == 0 && LastRewardOpen(c); }},
    {74, 0, kMagic, 10, 0, 0.5f, 0,
     [](const PickupContext& c) { return c.character == 1 && LastRewardOpen(c); }},
};

// Expects a room number already checked by PopulateRoom, since it indexes g_roomRecords directly.
void PlaceRoomPickups(int room) {
    const RoomRecord& record = g_roomRecords[room];
    const PickupContext context = {record.visits, g_difficulty, g_playerCharacter,
                                   g_enemiesDefeated};
    // One flag for each slot, so a later rule can't put a second pickup over the first. In room 2
    // at difficulty 2, index 12 takes slot 1 and the Always rule below it is passed over.
    bool placed[2] = {false, false};
    for (const PickupRule& rule : kPickupRules) {
        // A slot once taken stays empty for good as far as these rules go: its other rules are
        // skipped too, even if they offer a different thing.
        if (rule.room != room || placed[rule.slot] || record.pickupTaken[rule.slot] != 0) continue;
        if (!rule.when(context)) continue;
        PlacePickup(rule.slot, rule.kind, rule.index, rule.x, rule.y, rule.z);
        placed[rule.slot] = true;
    }
}

// Reads the player's position as it stands, so the player must already be at the entrance.
void TurnEnemiesToPlayer() {
    const D3DVECTOR& player = g_actors[0].pos;
    for (int slot = 1; slot <= 3; ++slot) {
        const Actor& enemy = g_actors[slot];
        if (!enemy.active || !enemy.frame) continue;
        // The axis runs from the player to the enemy because the models face their local -z. With
        // the enemy at z 5 and the player at z -8 it is +13 along z, and the face looks back at
        // the player. The y part is 0 to keep the enemy upright.
        enemy.frame->SetOrientation(g_sceneFrame, enemy.pos.x - player.x, 0, enemy.pos.z - player.z,
                                    0, 1, 0);
    }
}

constexpr int kTrailRetractSteps = 100;
constexpr int kTrailRetracting = 4;
// The two trails sit in the effect slots 5 and 6.
constexpr int kFirstTrailSlot = 5;

// Lets the sword trails retract in the old room and start afresh in the new one.
void RestartSwordTrails() {
    // A trail without a frame is left alone, here and in the restart below.
    for (int slot = kFirstTrailSlot; slot <= kFirstTrailSlot + 1; ++slot)
        if (g_effects[slot].frame) g_effects[slot].state = kTrailRetracting;
    // All the steps run at once within this call, so the trails have had their time to retract
    // before the state is set back.
    for (int step = 0; step < kTrailRetractSteps; ++step)
        UpdateEffects();
    for (int slot = kFirstTrailSlot; slot <= kFirstTrailSlot + 1; ++slot)
        if (g_effects[slot].frame) g_effects[slot].state = kEffectSpawned;
}

}  // namespace

// Only works out who comes and creates nothing. Every entry is first set to kNoEnemy, so an
// unknown room, a difficulty outside 0 to 2 or a schedule that has run out gives an empty room.
// `spawns` must have space for three entries.
void FindRoomSpawns(int room, int visits, int difficulty, RoomSpawn spawns[3]) {
    for (int slot = 0; slot < 3; ++slot)
        spawns[slot] = {kNoEnemy, 0, 0, 0, false};
    if (room < kFirstRoom || room > kLastRoom) return;
    if (difficulty < 0 || difficulty > 2) return;
    // Rooms 79 and 78 are settled before the table is read, so changing their rows in kRoomEnemies
    // has no effect.
    if (room == kPracticeRoom) {
        // The order here is kind, x, y, z, aura: the enemy stands on the floor at z 5. Its kind
        // comes from g_practiceEnemyKind and not from a table.
        spawns[0] = {g_practiceEnemyKind, 0, 0, 5, false};
        return;
    }
    if (room == kLastBossRoom) {
        FindLastBossSpawn(visits, spawns);
        return;
    }
    const RoomEnemies& enemies = kRoomEnemies[room - kFirstRoom];
    if (enemies.schedule == kScheduleX) {
        FindSpecialSpawns(room, visits, difficulty, spawns);
        return;
    }
    // Room 8 at visits 0 reads {16, 0, -4} from the first line; at visits 1 it reads the three
    // enemies of kind 6 from the second. Room 2 has no second line and keeps its first.
    const bool later = visits > 0 && enemies.later[0].kind != kNoEnemy;
    const Spawn* line = later ? enemies.later : enemies.first;
    for (int slot = 1; slot <= 3; ++slot) {
        const Spawn& spawn = line[slot - 1];
        // The schedule is asked for the second line too, so the later enemies of room 8 at visits
        // 1 come at difficulty 1 and 2 but not at 0.
        if (spawn.kind == kNoEnemy || !IsSpawned(enemies.schedule, visits, difficulty, slot))
            continue;
        // The aura belongs to the first line's slot 1 alone; the enemies that follow a boss on
        // later visits never get it.
        spawns[slot - 1] = ToRoomSpawn(spawn, enemies.bossAura && !later && slot == 1);
    }
}

// Pickups and enemies are chosen from the same visit count, which is only read here and never
// raised.
void PopulateRoom() {
    // Must come before PlaceRoomPickups, since it empties both slots and parks their frames. It
    // runs for a room outside the table as well, which then holds no pickups.
    HidePickups();
    const int room = RoomOfCell(g_currentCell);
    if (room >= kFirstRoom && room <= kLastRoom) {
        PlaceRoomPickups(room);
        const int visits = g_roomRecords[room].visits;
        RoomSpawn spawns[3];
        FindRoomSpawns(room, visits, g_difficulty, spawns);
        bool spawned = true;
        bool anySpawn = false;
        for (int slot = 1; slot <= 3; ++slot) {
            const RoomSpawn& spawn = spawns[slot - 1];
            if (spawn.kind == kNoEnemy) continue;
            anySpawn = true;
            spawned = SpawnEnemy(slot, spawn.kind, spawn.x, spawn.y, spawn.z);
            // Given the same slot as the enemy it belongs to, and the visit count that chose the
            // form, so that aura and form agree in room 78.
            if (spawn.aura) SpawnAura(slot, room, visits);
        }
        // The text says that creating an enemy character failed, under the title "warning". The
        // box holds up the game until it is closed, and then the room goes on with the enemies it
        // has.
        if (anySpawn && !spawned) MessageBoxA(nullptr, "敵キャラの作成に失敗", "警告", MB_TOPMOST);
    }
    // Done after the loop because it works on the actors just created; slots that are inactive or
    // have no frame are passed over.
    TurnEnemiesToPlayer();
}

// Clears away what belongs to the room being left but keeps actor 0, which walks into the next
// one. The player is put back to idle with its combo, held keys, queued presses and command
// cleared, so that nothing begun in the old room goes on in the new.
void ClearRoomActors() {
    g_comboPlayState = 0;
    Actor& player = g_actors[0];
    player.animTime = 1.0f;
    player.action = kActIdle;
    // Sets the animation itself to the same time as animTime, so that the pose shown and the
    // stored time agree.
    if (player.animSet) player.animSet->SetTime(1.0f);
    g_holdCounterX = 0;
    g_holdCounterZ = 0;
    std::fill(std::begin(player.pressQueue), std::end(player.pressQueue), 0);
    player.command = 0;
    player.invulnTimer = 0;
    player.input = 0;
    player.inputHistory[0] = 0;
    // The slots below kStageEffectSlots are spared by this loop and outlive the change of room.
    for (int slot = kStageEffectSlots; slot < kEffectSlotCount; ++slot)
        ReleaseEffect(slot);
    // Comes after the release, so its hundred steps are not spent on effects that are about to go.
    RestartSwordTrails();
    // Starts at 1: slot 0 is the player and must survive.
    for (int slot = 1; slot <= 3; ++slot)
        ReleaseActor(slot);
}
