/*
 * Describes the playable characters and enemies as data: a body to build and the motions laid
 * along one key-frame timeline. The character functions and EnemyRows list the motions, while
 * MakePlayable and MakeEnemies join them with a body, a path and the ranges that RangesOf derives.
 * The two public lists are built on first use and then shared for the rest of the run.
 * BuildActorFile later turns one entry into a model file, so no geometry is made while the tables
 * are filled.
 */
#include "models/actors.h"

namespace models {
namespace {

using W = std::vector<Window>;

// The ranges every actor plays: idle, stun, walk, dash, the hit reactions and item use.
const std::vector<std::pair<int, int>> kCommonRanges = {
    {1, 5}, {6, 9}, {10, 18}, {20, 28}, {30, 32}, {32, 45}, {45, 47}, {47, 60}, {60, 63}};

// Puts the shared ranges first and then one range per motion, so Brask's 13 motions give 22
// ranges. Windows play no part here. Because the result comes from the same list that is built
// into the model, a motion added to a table is covered by the ranges without a second edit.
std::vector<std::pair<int, int>> RangesOf(const std::vector<Motion>& motions) {
    std::vector<std::pair<int, int>> ranges = kCommonRanges;
    for (const Motion& m : motions)
        ranges.push_back({m.start, m.end});
    return ranges;
}

// Start and end are whole keys, while windows may fall between keys. Leaving out the windows gives
// a motion with none, as the guard and recover entries do.
Motion M(int start, int end, Style style, W windows = {}) {
    return {start, end, style, std::move(windows)};
}

// Character 0: the basic chain 80-156, the requests 160-179 and 200-224, the weapon skills and
// magic up to 273.
std::vector<Motion> Kda() {
    // Motions that follow on share their boundary key: one ends at 90 and the next starts there.
    // Where numbers jump, as from 124 to 130, the keys between belong to no motion. Each window
    // lies inside its motion's start and end, and a motion may have several, such as the six in
    // 205-219. Keep both rules when moving a motion, since its windows are absolute keys and do
    // not shift with it.
    return {
        M(80, 90, kStyleSlashRight, {{81, 85}}),
        M(90, 91, kStyleGuard),
        M(91, 100, kStyleFlurry, {{92, 93}, {94, 95}, {96, 97}}),
        M(100, 103, kStyleSlashLeft, {{102, 102.5f}}),
        M(103, 106, kStyleSlashRight, {{104.5f, 105.8f}}),
        M(106, 109, kStyleThrust, {{107.8f, 108.8f}}),
        M(109, 115, kStyleSpin, {{110.5f, 112.5f}}),
        M(115, 116, kStyleGuard),
        M(116, 118, kStyleRecover),
        M(118, 119, kStyleGuard),
        M(119, 120, kStyleRecover),
        M(120, 121, kStyleGuard),
        M(121, 124, kStyleRecover),
        M(130, 137, kStyleOverhead, {{131, 134.5f}}),
        M(137, 138, kStyleGuard),
        M(140, 144, kStyleSlashLeft, {{141, 143.5f}}),
        M(144, 153, kStyleLeap, {{147, 149.5f}}),
        M(153, 154, kStyleGuard),
        M(154, 156, kStyleRecover),
        M(160, 169, kStyleSlashRight, {{162, 164.5f}}),
        M(170, 179, kStyleFlurry, {{173, 174.5f}, {175, 177.5f}}),
        M(180, 187, kStyleCast, {{181, 185}}),
        M(187, 190, kStyleCast, {{188, 189}}),
        M(190, 197, kStyleFlurry, {{191, 193.5f}, {194, 195.5f}}),
        M(200, 205, kStyleThrust, {{201, 202.5f}}),
        M(205, 219, kStyleFlurry,
          {{207, 208}, {209, 210}, {211, 212}, {213, 214}, {215, 216}, {217, 217.5f}}),
        M(219, 224, kStyleSlashLeft, {{221, 223}}),
        M(224, 230, kStyleCast, {{226.5f, 228}}),
        M(230, 235, kStyleSlashRight, {{232, 233.8f}}),
        M(235, 240, kStyleSlashLeft, {{237, 238.8f}}),
        M(240, 254, kStyleThrust, {{244.5f, 245}, {249, 250}}),
        M(254, 257, kStyleGuard),
        M(257, 259, kStyleRecover),
        M(259, 273, kStyleFlurry, {{261, 262.5f}, {265, 266.5f}, {268.5f, 269.5f}}),
    };
}

// Character 1: punches 80-108, kicks 110-136, requests and magic 140-245.
std::vector<Motion> Neri() {
    // The one-key guard and recover pairs at 100-108 and 132-136 follow the punch and kick chains.
    // A window may open on the very first key of a motion, as at 83, where the second punch takes
    // over from the first without a lead-in.
    return {
        M(80, 83, kStylePunchLeft, {{81, 82.5f}}),
        M(83, 85, kStylePunchRight, {{83, 84.5f}}),
        M(85, 88, kStylePunchLeft, {{86, 87.5f}}),
        M(88, 91, kStylePunchRight, {{89.5f, 90.5f}}),
        M(91, 100, kStylePunchRight, {{93.5f, 95.5f}}),
        M(100, 101, kStyleGuard),
        M(101, 102, kStyleRecover),
        M(102, 103, kStyleGuard),
        M(103, 104, kStyleRecover),
        M(104, 105, kStyleGuard),
        M(105, 106, kStyleRecover),
        M(106, 107, kStyleGuard),
        M(107, 108, kStyleRecover),
        M(110, 113, kStyleKickLeft, {{111.5f, 112.5f}}),
        M(113, 117, kStyleKickRight, {{115.5f, 116.5f}}),
        M(117, 121, kStyleKickLeft, {{119.5f, 120.5f}}),
        M(121, 128, kStyleSpin, {{124.5f, 125.5f}}),
        M(128, 129, kStyleGuard),
        M(129, 132, kStyleRecover),
        M(132, 133, kStyleGuard),
        M(133, 134, kStyleRecover),
        M(134, 135, kStyleGuard),
        M(135, 136, kStyleRecover),
        M(140, 145, kStylePunchRight, {{141, 141.7f}}),
        M(146, 149, kStyleGuard),
        M(150, 155, kStyleKickRight, {{151.5f, 152.7f}}),
        M(155, 160, kStylePunchLeft, {{157, 157.7f}}),
        M(160, 164, kStylePunchRight, {{162, 162.5f}}),
        M(165, 177, kStylePunchRight, {{167, 170.5f}}),
        M(179, 195, kStyleKickRight, {{182, 183}, {186, 187}, {190, 191}}),
        M(195, 204, kStylePunchLeft, {{196, 198.5f}, {199, 200.5f}}),
        M(205, 210, kStyleCast, {{206, 207}}),
        M(210, 216, kStyleKickLeft, {{213, 214}}),
        M(216, 223, kStylePunchRight, {{219, 219.7f}}),
        M(223, 228, kStylePunchLeft, {{224, 225}, {226, 226.8f}}),
        M(228, 232, kStyleKickRight, {{229, 230.7f}}),
        M(233, 237, kStyleCast, {{236, 236.2f}}),
        M(240, 245, kStyleGuard),
    };
}

// Character 2: basic swings 80-120, special moves 120-187.
std::vector<Motion> Brask() {
    // Motions here are longer than in the two tables above, seven keys or more apart from the
    // guard and recover entries, and their windows open at least three and a half keys after the
    // start.
    return {
        M(80, 87, kStyleOverhead, {{84.5f, 86.5f}}),
        M(87, 95, kStyleSlashRight, {{91, 92.5f}}),
        M(95, 96, kStyleGuard),
        M(96, 99, kStyleRecover),
        M(100, 108, kStyleSlashLeft, {{104.5f, 107.5f}}),
        M(108, 116, kStyleSlashRight, {{111, 112.5f}}),
        M(116, 117, kStyleGuard),
        M(117, 120, kStyleRecover),
        M(120, 130, kStyleOverhead, {{125.5f, 126.5f}}),
        M(130, 144, kStyleSpin, {{134.5f, 137}, {139, 140.5f}}),
        M(150, 160, kStyleThrust, {{154.5f, 156.5f}}),
        M(160, 170, kStyleSlashLeft, {{164.5f, 166.5f}}),
        M(170, 187, kStyleLeap, {{174.5f, 176.5f}, {181.5f, 183.5f}}),
    };
}

// Character 3: basic thrusts 80-98 and 130-157, special moves 100-128 and 160-196.
std::vector<Motion> Pell() {
    // The three thrusts from 80 to 90 run on from each other, and the second and third open their
    // windows on their first key. The last motion packs four windows of half a key each into
    // 188-191.5.
    return {
        M(80, 86, kStyleThrust, {{84, 84.5f}}),
        M(86, 88, kStyleThrust, {{86, 86.5f}}),
        M(88, 90, kStyleThrust, {{88, 88.5f}}),
        M(90, 95, kStyleThrust, {{92, 92.5f}}),
        M(95, 96, kStyleGuard),
        M(96, 98, kStyleRecover),
        M(100, 107, kStyleThrust, {{103.5f, 104.5f}}),
        M(110, 120, kStyleThrust, {{112, 113}, {114, 115}, {116, 117}}),
        M(120, 128, kStyleSlashRight, {{123.5f, 124.5f}}),
        M(130, 137, kStyleThrust, {{134, 135}}),
        M(137, 146, kStyleSpin, {{139, 145.5f}}),
        M(146, 151, kStyleThrust, {{146.5f, 148}}),
        M(151, 152, kStyleGuard),
        M(152, 154, kStyleRecover),
        M(154, 155, kStyleGuard),
        M(155, 157, kStyleRecover),
        M(160, 169, kStyleOverhead, {{163, 165}}),
        M(170, 182, kStyleSlashLeft, {{173, 175}, {177, 179}}),
        M(185, 196, kStyleThrust, {{188, 188.5f}, {189, 189.5f}, {190, 190.5f}, {191, 191.5f}}),
    };
}

// Fills a spec from by-value copies, so the caller's body and lists stay untouched. The name
// serves both as the end of the path and as the body's prefix. The radius keeps its default of 0,
// as it is meant for enemies.
ActorSpec Playable(const std::string& name, Body body, std::vector<Motion> motions,
                   std::vector<Joint> named) {
    ActorSpec spec;
    spec.path = "obj/chr/" + name;
    // The prefix goes in before the loop, because JointName receives the body and should see it
    // complete.
    body.prefix = name;
    for (Joint j : named)
        spec.namedFrames.push_back(JointName(body, j));
    // Must precede the move of motions below; afterwards the list could be empty and only the
    // common ranges would remain.
    spec.ranges = RangesOf(motions);
    spec.body = std::move(body);
    spec.attacks = std::move(motions);
    return spec;
}

// The order of the push_back calls fixes each character's number, 0 to 3, so a new character
// belongs at the end. Fields not set here keep the defaults of Body.
std::vector<ActorSpec> MakePlayable() {
    std::vector<ActorSpec> all;
    Body kda;
    kda.top = {0.25f, 0.35f, 0.75f};
    kda.bottom = {0.2f, 0.2f, 0.3f};
    kda.accent = {0.85f, 0.7f, 0.3f};
    kda.weapon0 = kda.weapon1 = 1;
    kda.weaponLength = 1.0f;
    // These two mesh names appear again in namedMeshes below. Both places must change together, or
    // the spec would list a mesh name that the body does not carry.
    kda.weaponMesh0 = "Mesh13_KDA_sword_0";
    kda.weaponMesh1 = "Mesh14_KDA_sword_1";
    all.push_back(
        Playable("KDA", kda, Kda(),
                 {kJointBody, kJointWeapon0, kJointWeapon1, kJointRightFoot, kJointLeftFoot}));
    // Set on the stored entry, because Playable has no parameter for mesh names. The other three
    // characters leave this list empty.
    all.back().namedMeshes = {"Mesh13_KDA_sword_0", "Mesh14_KDA_sword_1"};

    Body neri;
    neri.bulk = 0.9f;
    neri.top = {0.85f, 0.3f, 0.35f};
    neri.bottom = {0.3f, 0.25f, 0.2f};
    neri.accent = {0.95f, 0.95f, 0.9f};
    // No weapon is set for this body, so the hand joints are named where the first character names
    // its weapon joints.
    all.push_back(
        Playable("neri", neri, Neri(),
                 {kJointBody, kJointRightHand, kJointLeftHand, kJointRightFoot, kJointLeftFoot}));

    Body brask;
    brask.bulk = 1.25f;
    brask.top = {0.45f, 0.45f, 0.5f};
    brask.bottom = {0.35f, 0.25f, 0.15f};
    brask.accent = {0.7f, 0.6f, 0.5f};
    brask.helmet = true;
    brask.weapon0 = 2;
    brask.weaponLength = 2.0f;
    brask.weaponOnRight = true;
    brask.twoHanded = true;
    brask.weaponPart0 = "sword_7";
    // Only weapon0 is set, so one weapon joint is named, although the weapon is held with both
    // hands. The same goes for the last character.
    all.push_back(Playable("brask", brask, Brask(), {kJointBody, kJointWeapon0}));

    Body pell;
    pell.bulk = 0.95f;
    pell.top = {0.3f, 0.6f, 0.35f};
    pell.bottom = {0.85f, 0.8f, 0.65f};
    pell.accent = {0.9f, 0.85f, 0.4f};
    pell.weapon0 = 3;
    pell.weaponLength = 2.2f;
    pell.weaponOnRight = true;
    pell.twoHanded = true;
    pell.weaponPart0 = "spear";
    all.push_back(Playable("pell", pell, Pell(), {kJointBody, kJointWeapon0}));
    return all;
}

// One line of the enemy table. The kind number is not stored: it is the position of the row, which
// MakeEnemies counts and EnemyBody switches on.
struct EnemyRow {
    const char* name;
    float radius;
    std::vector<Motion> attacks;
};

// The three attack motions of each kind (the AI starts them at 80, 90 and 100), at the ranges
// their handlers play.
std::vector<EnemyRow> EnemyRows() {
    // Shared by many rows, so changing one of these changes every enemy that uses it. They start
    // at 80, 90 and 100 and span ten keys each.
    const Motion a = M(80, 90, kStyleSlashRight, {{85, 86.5f}});
    const Motion b = M(90, 100, kStyleSlashLeft, {{95.5f, 96.5f}});
    const Motion c = M(100, 110, kStyleOverhead, {{104.5f, 106.5f}});
    // A longer third attack with seven one-key windows, each a key apart, from 103 to 116. It ends
    // at 120 rather than 110, which is possible because nothing follows it in its row.
    const Motion sweep =
        M(100, 120, kStyleSpin,
          {{103, 104}, {105, 106}, {107, 108}, {109, 110}, {111, 112}, {113, 114}, {115, 116}});
    // Row order is the kind number, so inserting or swapping rows here needs the same change to
    // the cases of EnemyBody. A window with equal ends, such as {93, 93}, marks a single instant.
    // Some rows hold more than three motions: a guard entry fills the gap when an attack stops
    // early, as with 80-89 followed by 89-90, so that the next attack still starts at 90.
    return {
        {"zombie", 0.8f, {a, M(90, 100, kStyleCast, {{92.9f, 93}}), c}},
        {"zombie2", 0.8f, {a, M(90, 100, kStyleCast, {{93, 93}, {95.5f, 97}}), c}},
        {"Dullahan", 0.8f, {a, b, M(100, 115, kStyleFlurry, {{105, 106.5f}, {109, 111.5f}})}},
        {"Death", 0.8f, {a, b, sweep}},
        {"Death2", 0.8f, {a, b, M(100, 110, kStyleCast, {{104, 106.5f}})}},
        {"Death3", 0.8f, {a, b, M(100, 110, kStyleCast, {{104, 106.5f}})}},
        {"knight", 0.8f, {a, b, c}},
        {"z_knight", 0.8f, {a, b, c}},
        {"ogre", 0.8f, {a, b, c}},
        {"minotaur", 1.5f, {a, b, c}},
        {"z_minotaur", 1.5f, {a, b, c}},
        {"beast",
         2.0f,
         {M(80, 90, kStyleFlurry, {{83.5f, 84.5f}, {85.5f, 86.5f}}),
          M(90, 100, kStyleLeap, {{95, 96.5f}}), M(100, 110, kStyleOverhead, {{105, 107}})}},
        {"hunter2",
         0.8f,
         {M(80, 90, kStyleSlashRight, {{85, 86.5f}}), M(90, 100, kStyleThrust, {{95, 96.5f}}),
          M(100, 120, kStyleFlurry,
            {{103, 104},
             {105, 106},
             {107, 108},
             {109, 110},
             {111, 112},
             {113, 114},
             {115, 115.5f}})}},
        {"vice2",
         1.5f,
         {a, M(90, 100, kStyleSlashLeft, {{95, 96.5f}}), M(100, 110, kStyleCast, {{103, 103}})}},
        {"dark2",
         1.5f,
         {a, M(90, 100, kStyleSlashLeft, {{95, 96.5f}}), M(100, 110, kStyleCast, {{103, 103}})}},
        {"mystery2",
         1.0f,
         {a, M(90, 100, kStyleCast, {{93, 93}}), M(100, 110, kStyleThrust, {{106.5f, 107.5f}})}},
        {"holy",
         1.0f,
         {M(80, 90, kStyleFlurry, {{82, 83.8f}, {85, 86.8f}}), M(90, 100, kStyleSpin, {{93, 97}}),
          M(100, 110, kStyleCast, {{105.2f, 105.2f}})}},
        {"satan",
         0.8f,
         {M(80, 90, kStyleCast, {{85, 85}, {88, 88}, {89, 89}}),
          M(90, 100, kStyleCast, {{95, 95}, {98, 98}, {99, 99}}),
          M(100, 110, kStyleStamp, {{105, 105}, {108, 108}, {109, 109}})}},
        {"baska",
         1.25f,
         {M(80, 90, kStyleCast, {{85.2f, 85.2f}}), M(90, 100, kStyleOverhead, {{93, 97}}),
          M(100, 110, kStyleCast, {{105, 105}})}},
        {"dorn",
         0.8f,
         {M(80, 89, kStyleFlurry, {{82.5f, 84.5f}, {85.5f, 86.5f}}), M(89, 90, kStyleGuard),
          M(90, 95, kStyleCast, {{92.5f, 92.5f}}), M(95, 100, kStyleGuard),
          M(100, 114, kStyleFlurry, {{103.5f, 105}, {109, 110}})}},
        {"prince",
         0.8f,
         {M(80, 90, kStyleCast, {{86, 87}}), M(90, 100, kStyleThrust, {{96, 97}}),
          M(100, 110, kStyleCast, {{106, 107}})}},
        {"prince2",
         1.0f,
         {M(80, 90, kStyleFlurry, {{84, 85.5f}, {86, 87.5f}}),
          M(90, 100, kStyleSpin, {{93, 96.5f}}), M(100, 110, kStyleOverhead, {{104, 107.5f}})}},
        {"prince3",
         1.5f,
         {M(80, 89, kStyleFlurry, {{83.5f, 84.5f}, {85.5f, 86.5f}}), M(89, 90, kStyleGuard),
          M(90, 100, kStyleOverhead, {{95.5f, 96.5f}}), M(100, 110, kStyleCast, {{106, 106.9f}})}},
        {"prince4",
         0.8f,
         {M(80, 89, kStyleSlashRight, {{84, 85.5f}}), M(89, 90, kStyleGuard),
          M(90, 106, kStyleStamp, {{94, 95}, {96, 97}, {98, 99}, {100, 101}, {102, 102}}),
          M(106, 110, kStyleGuard), M(110, 120, kStyleFlurry, {{114, 115}, {116, 117}})}},
    };
}

// Each kind's look: a build, colours, and what it wears and carries.
Body EnemyBody(int kind, float radius) {
    Body b;
    // Size grows with the collision radius: 0.8 gives a scale of 1.15, 1.5 gives 1.5 and 2.0 gives
    // 1.75.
    b.scale = 0.75f + 0.5f * radius;
    // Bulk is 0.9 at radius 0.8 and rises by half of any excess, so radius 2.0 gives 1.5. Cases
    // below either add to this value or replace it, which matters if a radius changes.
    b.bulk = 0.9f + 0.5f * (radius - 0.8f);
    // Starting values for every kind. A case that does not mention them keeps them, as the knight
    // does with the length of 1.0.
    b.weaponLength = 1.0f;
    b.weaponOnRight = true;
    // Writes straight into b through the captured reference, so each case sets its four colours in
    // one call. The order is skin, top, bottom, accent.
    auto colours = [&b](Colour skin, Colour top, Colour bottom, Colour accent) {
        b.skin = skin, b.top = top, b.bottom = bottom, b.accent = accent;
    };
    const Colour bone{0.9f, 0.88f, 0.8f}, steel{0.6f, 0.62f, 0.68f}, gold{0.9f, 0.75f, 0.3f};
    // Case numbers follow the rows of EnemyRows: 0 is the first zombie and 23, which has no case
    // of its own, is prince4.
    switch (kind) {
        case 0:
            colours({0.55f, 0.7f, 0.5f}, {0.45f, 0.35f, 0.25f}, {0.3f, 0.25f, 0.2f},
                    {0.9f, 0.2f, 0.2f});
            b.hunch = 25, b.weapon0 = 8, b.weaponLength = 0.3f;
            break;
        case 1:
            colours({0.4f, 0.55f, 0.4f}, {0.3f, 0.25f, 0.3f}, {0.25f, 0.2f, 0.2f},
                    {1.0f, 0.5f, 0.1f});
            // Adds to the bulk derived from the radius, so this kind ends at 1.05 for a radius of
            // 0.8.
            b.hunch = 30, b.bulk += 0.15f, b.weapon0 = 8, b.weaponLength = 0.35f;
            break;
        case 2:
            colours(steel, {0.3f, 0.3f, 0.38f}, {0.25f, 0.25f, 0.3f}, {0.6f, 0.1f, 0.1f});
            // The only kind built without a head; the skin colour is still given.
            b.head = false, b.shield = true, b.weapon0 = 1, b.weaponLength = 1.1f;
            break;
        case 3:
        case 4:
        case 5: {
            // Indexed by kind - 3, so cases 3, 4 and 5 must stay adjacent and in this order. The
            // chosen robe colour serves for both top and bottom.
            const Colour robes[3] = {
                {0.12f, 0.1f, 0.14f}, {0.5f, 0.7f, 0.95f}, {0.7f, 0.15f, 0.1f}};
            colours(bone, robes[kind - 3], robes[kind - 3], {0.9f, 0.3f, 0.9f});
            // The first of the three keeps these values. The other two have weapon, length and
            // grip replaced just below, so that override must come after this line.
            b.robe = b.hood = true, b.weapon0 = 4, b.weaponLength = 1.4f, b.twoHanded = true;
            // The two casters carry a staff; the fire one wears horns under its hood.
            if (kind != 3) b.weapon0 = 7, b.weaponLength = 1.5f, b.twoHanded = false;
            if (kind == 5) b.horns = true, b.hunch = 10;
            break;
        }
        case 6:
            colours({0.9f, 0.75f, 0.6f}, steel, {0.4f, 0.4f, 0.45f}, {0.2f, 0.3f, 0.8f});
            b.helmet = b.shield = true, b.weapon0 = 1;
            break;
        case 7:
            colours({0.5f, 0.6f, 0.5f}, {0.3f, 0.2f, 0.35f}, {0.2f, 0.15f, 0.25f},
                    {0.7f, 0.1f, 0.6f});
            // The fallen knight: horned helmet, no shield, a great sword in both hands.
            b.helmet = b.horns = true, b.hunch = 10, b.weapon0 = 2, b.weaponLength = 1.3f,
            b.twoHanded = true;
            break;
        case 8:
            colours({0.6f, 0.65f, 0.4f}, {0.45f, 0.3f, 0.2f}, {0.35f, 0.25f, 0.15f},
                    {0.8f, 0.7f, 0.5f});
            // Half a unit on top of the derived bulk gives 1.4 at radius 0.8, so this kind is
            // broad without being taller than the knights.
            b.bulk += 0.5f, b.hunch = 15, b.weapon0 = 5, b.weaponLength = 1.2f;
            break;
        case 9:
        case 10:
            // Two kinds share the build and differ in hide colour here, then in the override
            // below.
            colours(kind == 9 ? Colour{0.5f, 0.32f, 0.2f} : Colour{0.3f, 0.3f, 0.32f},
                    {0.35f, 0.2f, 0.15f}, {0.3f, 0.2f, 0.15f}, bone);
            b.horns = true, b.hunch = 10, b.weapon0 = 6, b.weaponLength = 1.3f, b.twoHanded = true;
            // Runs after the shared settings and replaces hunch, weapon and length for the second
            // kind. Horns and the two-handed grip stay as set above.
            if (kind == 10) b.tail = true, b.hunch = 25, b.weapon0 = 5, b.weaponLength = 1.4f;
            break;
        case 11:
            colours({0.45f, 0.2f, 0.15f}, {0.4f, 0.18f, 0.12f}, {0.3f, 0.15f, 0.1f}, bone);
            // The strongest stoop of all kinds, joined with the largest radius in the table, which
            // gives a low and massive body. The same weapon value goes to both slots.
            b.hunch = 55, b.horns = b.tail = true, b.weapon0 = b.weapon1 = 8, b.weaponLength = 0.5f;
            break;
        case 12:
            colours({0.9f, 0.75f, 0.6f}, {0.2f, 0.4f, 0.25f}, {0.3f, 0.25f, 0.2f}, gold);
            // Assigns the bulk instead of adding to it, so a changed radius would alter only the
            // scale of this kind.
            b.bulk = 0.85f, b.hood = true, b.weapon0 = b.weapon1 = 1, b.weaponLength = 0.8f;
            break;
        case 13:
        case 14:
            colours(kind == 13 ? Colour{0.55f, 0.3f, 0.6f} : Colour{0.15f, 0.12f, 0.18f},
                    {0.3f, 0.15f, 0.35f}, {0.2f, 0.1f, 0.25f}, {0.9f, 0.2f, 0.3f});
            b.wings = b.horns = true, b.weapon0 = b.weapon1 = 8, b.weaponLength = 0.45f;
            // The second of the pair loses the wings set just above and gains a tail, a robe and a
            // stoop, while the horns and both weapons stay.
            if (kind == 14) b.wings = false, b.tail = b.robe = true, b.hunch = 15;
            break;
        case 15:
            colours({0.85f, 0.85f, 0.95f}, {0.2f, 0.25f, 0.5f}, {0.2f, 0.25f, 0.5f}, gold);
            b.robe = b.hood = true, b.weapon0 = 7, b.weaponLength = 1.3f;
            break;
        case 16:
            colours({1.0f, 0.92f, 0.85f}, {0.95f, 0.95f, 1.0f}, {0.9f, 0.9f, 0.95f}, gold);
            b.robe = b.wings = true, b.weapon0 = 7, b.weaponLength = 1.4f;
            break;
        case 17:
            colours({0.75f, 0.15f, 0.12f}, {0.15f, 0.05f, 0.08f}, {0.2f, 0.05f, 0.05f}, gold);
            b.horns = b.wings = b.tail = true, b.weapon0 = 7, b.weaponLength = 1.4f;
            break;
        case 18:
            colours({0.8f, 0.65f, 0.5f}, {0.5f, 0.5f, 0.2f}, {0.3f, 0.3f, 0.15f},
                    {1.0f, 0.95f, 0.3f});
            // Radius 1.25 derives a bulk of 1.125, and the addition brings it to 1.425.
            b.helmet = true, b.bulk += 0.3f, b.weapon0 = 2, b.weaponLength = 1.6f,
            b.twoHanded = true;
            break;
        case 19:
            colours({0.85f, 0.7f, 0.55f}, {0.7f, 0.6f, 0.3f}, {0.35f, 0.3f, 0.2f}, gold);
            // The champion: horned helmet and a heavier build than the knights.
            b.helmet = b.horns = b.shield = true, b.bulk += 0.2f, b.weapon0 = 1,
            b.weaponLength = 1.1f;
            break;
        case 20:
            colours({0.95f, 0.82f, 0.7f}, {0.2f, 0.3f, 0.7f}, {0.9f, 0.9f, 0.95f}, gold);
            // Replaces the derived bulk, 0.9 at this radius, with a slightly slimmer one. The
            // later prince kinds leave theirs as derived.
            b.bulk = 0.85f, b.weapon0 = 1, b.weaponLength = 0.95f;
            break;
        case 21:
            colours({0.9f, 0.78f, 0.65f}, {0.55f, 0.55f, 0.65f}, {0.2f, 0.25f, 0.5f}, gold);
            b.helmet = true, b.weapon0 = 1, b.weaponLength = 1.1f;
            break;
        case 22:
            colours({0.7f, 0.6f, 0.75f}, {0.25f, 0.2f, 0.45f}, {0.2f, 0.15f, 0.3f}, gold);
            b.wings = b.horns = true, b.weapon0 = 2, b.weaponLength = 1.6f, b.twoHanded = true;
            break;
        // Takes kind 23, but also any higher number. A row appended to EnemyRows without a case of
        // its own therefore gets this look silently.
        default:
            colours({0.35f, 0.3f, 0.4f}, {0.1f, 0.08f, 0.15f}, {0.12f, 0.1f, 0.18f},
                    {0.8f, 0.2f, 0.9f});
            b.wings = b.horns = b.tail = true, b.hunch = 15, b.weapon0 = b.weapon1 = 8,
            b.weaponLength = 0.5f;
            break;
    }
    return b;
}

// Walks the rows in order and counts the kind alongside. The frame and mesh name lists stay empty
// for enemies.
std::vector<ActorSpec> MakeEnemies() {
    std::vector<ActorSpec> all;
    int kind = 0;
    // The loop keeps the temporary table alive until it ends. The reference is not const, so that
    // the attacks can be moved out of each row.
    for (EnemyRow& row : EnemyRows()) {
        ActorSpec spec;
        spec.path = std::string("obj/chr/") + row.name;
        spec.body = EnemyBody(kind, row.radius);
        // EnemyBody knows only the number, so the prefix is added here from the row's name.
        spec.body.prefix = row.name;
        spec.radius = row.radius;
        // Taken from the row before the next line moves its attacks away.
        spec.ranges = RangesOf(row.attacks);
        spec.attacks = std::move(row.attacks);
        all.push_back(std::move(spec));
        ++kind;
    }
    return all;
}

}  // namespace

const std::vector<ActorSpec>& PlayableCharacters() {
    // Built once, on the first call, and never changed, so references to entries stay valid until
    // the program exits. The catalogue's build callbacks rely on that. The first call must come
    // after this file's own static initialisation, because building reads kCommonRanges.
    static const std::vector<ActorSpec> all = MakePlayable();
    return all;
}

const std::vector<ActorSpec>& Enemies() {
    // Same lifetime as the list above, and likewise referred to by the catalogue's callbacks.
    static const std::vector<ActorSpec> all = MakeEnemies();
    return all;
}

xfile::File BuildActorFile(const ActorSpec& spec) {
    // Only the body and the attacks shape the file. Ranges, radius and the name lists are not
    // passed on, so editing them alone leaves the model unchanged.
    return BuildActor(spec.body, spec.attacks);
}

}  // namespace models
