/*
 * Turns hand-written tables of motions and looks into the ActorSpec lists behind the actor models,
 * and builds one model file from a spec on request. A motion table feeds a spec twice: whole as
 * its attacks, and reduced to start and end times as its ranges, after the shared reaction ranges.
 * Playable characters are assembled block by block, while enemies come from walking a row table
 * whose position also picks the look in a switch, so the two must stay in step. Both lists are
 * made on first use, kept for the rest of the run and handed out by reference.
 */
#include "models/actors.h"

namespace models {
namespace {

using W = std::vector<Window>;

// The ranges every actor plays: idle, stun, walk, dash, the hit reactions and item use.
const std::vector<std::pair<int, int>> kCommonRanges = {
    {1, 5}, {6, 9}, {10, 18}, {20, 28}, {30, 32}, {32, 45}, {45, 47}, {47, 60}, {60, 63}};

// Puts the nine common ranges first and then one range per motion in table order, dropping style
// and windows. An enemy with three attacks, such as "knight", ends up with twelve ranges, the last
// being 100 to 110. Ranges are not merged or sorted, so neighbours keep their shared end times.
std::vector<std::pair<int, int>> RangesOf(const std::vector<Motion>& motions) {
    std::vector<std::pair<int, int>> ranges = kCommonRanges;
    for (const Motion& m : motions)
        ranges.push_back({m.start, m.end});
    return ranges;
}

// Packs one table row. The windows argument may be left out, which is how the guard and recover
// rows say that nothing strikes during them. Times are on the same scale as start and end, not
// relative to start, so moving a row means moving its windows too.
Motion M(int start, int end, Style style, W windows = {}) {
    return {start, end, style, std::move(windows)};
}

// Short names for the optional third value of a window, to keep the tables readable. A window
// written with only two values leaves the lead to the default that Window itself gives.
constexpr Lead kR = kLeadRight;
constexpr Lead kL = kLeadLeft;

// Character 0: the basic chain 80-156, the requests 160-179 and 200-224, the weapon skills and
// magic up to 273. The windows are those of every motion that plays the range, each strike led by
// the blade its handler hits with.
std::vector<Motion> Kda() {
    // Rows run in ascending time and each window lies inside its own row's range. Rows that touch
    // share the boundary time: 90 both ends the first slash and begins the guard after it. Gaps
    // such as 124 to 130 belong to no attack here. One row can hold several strikes, as 205 to 219
    // does with six windows.
    return {
        M(80, 90, kStyleSlashRight, {{81, 84, kR}}),
        M(90, 91, kStyleGuard),
        M(91, 100, kStyleFlurry, {{92, 92.7f, kR}, {94, 94.7f, kR}, {96, 96.7f, kR}}),
        M(100, 103, kStyleSlashLeft, {{102, 102.2f, kL}}),
        M(103, 106, kStyleSlashRight, {{104.5f, 105.5f, kL}}),
        M(106, 109, kStyleThrust, {{107.7f, 108.5f, kL}}),
        M(109, 115, kStyleSpin, {{110.4f, 112.2f}}),
        M(115, 116, kStyleGuard),
        M(116, 118, kStyleRecover),
        M(118, 119, kStyleGuard),
        M(119, 120, kStyleRecover),
        M(120, 121, kStyleGuard),
        M(121, 124, kStyleRecover),
        M(130, 137, kStyleOverhead, {{131, 134}}),
        M(137, 138, kStyleGuard),
        M(140, 144, kStyleSlashLeft, {{141, 143.3f, kR}}),
        M(144, 153, kStyleLeap, {{147, 149.1f}}),
        M(153, 154, kStyleGuard),
        M(154, 156, kStyleRecover),
        M(160, 169, kStyleSlashRight, {{162, 164, kL}}),
        M(170, 179, kStyleFlurry, {{172.9f, 174.2f, kL}, {174.9f, 177.3f, kL}}),
        M(180, 187, kStyleCast, {{181, 184.2f}}),
        M(187, 190, kStyleCast, {{188, 189}}),
        M(190, 197, kStyleFlurry, {{191, 193.1f, kR}, {194, 195.1f, kR}}),
        M(200, 205, kStyleThrust, {{201, 202.2f}}),
        M(205, 219, kStyleFlurry,
          {{207, 207.8f},
           {208.9f, 209.7f},
           {210.9f, 211.7f},
           {212.9f, 213.8f},
           {215, 215.8f},
           {216.8f, 217.2f}}),
        M(219, 224, kStyleSlashLeft, {{221, 222.8f}}),
        M(224, 230, kStyleCast, {{226.5f, 228}}),
        M(230, 235, kStyleSlashRight, {{232, 233.6f, kL}}),
        M(235, 240, kStyleSlashLeft, {{237, 238.6f, kR}}),
        M(240, 254, kStyleThrust, {{244.3f, 244.7f, kL}, {248.9f, 249.7f, kL}}),
        M(254, 257, kStyleGuard),
        M(257, 259, kStyleRecover),
        M(259, 273, kStyleFlurry, {{260.8f, 262, kL}, {264.7f, 266, kL}, {268.4f, 269.2f, kL}}),
    };
}

// Character 1: punches 80-108, kicks 110-136, requests and magic 140-245, each strike by the
// fist or foot its handler hits with.
std::vector<Motion> Neri() {
    // Most rows leave the lead out because the style already names the side, as in
    // kStylePunchLeft; the few windows that give one agree with their style. A window may start
    // right on the row's first time, as 83 to 84.1 does, or have equal ends, as at 218.8, which
    // marks a single moment instead of a stretch.
    return {
        M(80, 83, kStylePunchLeft, {{81, 82.2f}}),
        M(83, 85, kStylePunchLeft, {{83, 84.1f}}),
        M(85, 88, kStylePunchLeft, {{85.9f, 87.3f}}),
        M(88, 91, kStylePunchLeft, {{89.4f, 90.2f}}),
        M(91, 100, kStylePunchLeft, {{93.3f, 95.1f}}),
        M(100, 101, kStyleGuard),
        M(101, 102, kStyleRecover),
        M(102, 103, kStyleGuard),
        M(103, 104, kStyleRecover),
        M(104, 105, kStyleGuard),
        M(105, 106, kStyleRecover),
        M(106, 107, kStyleGuard),
        M(107, 108, kStyleRecover),
        M(110, 113, kStyleKickLeft, {{111.4f, 112.2f}}),
        M(113, 117, kStyleKickRight, {{115.4f, 116.4f}}),
        M(117, 121, kStyleKickLeft, {{119.4f, 120.3f}}),
        M(121, 128, kStyleSpin, {{124.2f, 125.3f}}),
        M(128, 129, kStyleGuard),
        M(129, 132, kStyleRecover),
        M(132, 133, kStyleGuard),
        M(133, 134, kStyleRecover),
        M(134, 135, kStyleGuard),
        M(135, 136, kStyleRecover),
        M(140, 145, kStyleKickLeft, {{140.9f, 141.4f}}),
        M(146, 149, kStyleGuard),
        M(150, 155, kStylePunchLeft, {{151.3f, 152.6f}}),
        M(155, 160, kStylePunchLeft, {{156.9f, 157.2f}}),
        M(160, 164, kStylePunchLeft, {{161.9f, 162.2f}}),
        M(165, 177, kStyleKickLeft, {{166.9f, 169.6f}}),
        M(179, 195, kStyleKickRight,
          {{181.8f, 182.6f, kR}, {185.9f, 186.7f, kR}, {189.9f, 190.7f, kR}}),
        M(195, 204, kStyleKickLeft, {{195.9f, 198.3f, kL}, {198.9f, 200.1f, kL}}),
        M(205, 210, kStyleCast, {{206, 207}}),
        M(210, 216, kStyleKickRight, {{212.9f, 213.8f}}),
        M(216, 223, kStylePunchLeft, {{218.8f, 218.8f}}),
        M(223, 228, kStylePunchLeft, {{224, 224.8f, kL}, {226, 226.6f, kL}}),
        M(228, 232, kStylePunchLeft, {{229, 230.5f}}),
        M(233, 237, kStyleCast, {{236, 236.2f}}),
        M(240, 245, kStyleGuard),
    };
}

// Character 2: basic swings 80-120, special moves 120-187.
std::vector<Motion> Brask() {
    // No window names a lead, since the body made for this table carries a single weapon held in
    // both hands. The spin at 130 and the leap at 170 strike twice within one motion, so they have
    // two windows each.
    return {
        M(80, 87, kStyleOverhead, {{84.5f, 86.2f}}),
        M(87, 95, kStyleSlashRight, {{90.8f, 92.1f}}),
        M(95, 96, kStyleGuard),
        M(96, 99, kStyleRecover),
        M(100, 108, kStyleSlashLeft, {{104.4f, 107.1f}}),
        M(108, 116, kStyleSlashRight, {{111, 112.1f}}),
        M(116, 117, kStyleGuard),
        M(117, 120, kStyleRecover),
        M(120, 130, kStyleOverhead, {{125.3f, 126.2f}}),
        M(130, 144, kStyleSpin, {{134.5f, 136.5f}, {138.8f, 140.2f}}),
        M(150, 160, kStyleThrust, {{154.4f, 155.9f}}),
        M(160, 170, kStyleSlashLeft, {{164.3f, 166}}),
        M(170, 187, kStyleLeap, {{174.3f, 176}, {181.3f, 183.1f}}),
    };
}

// Character 3: basic thrusts 80-98 and 130-157, special moves 100-128 and 160-196.
std::vector<Motion> Pell() {
    // The quick follow-up thrusts at 86 and 88 strike on their first time, with no wind-up inside
    // their own range; the row before supplies it. The windows of the last thrust start one time
    // unit apart and last 0.3 each, so 188.3 to 189 is a pause between strikes.
    return {
        M(80, 86, kStyleThrust, {{83.8f, 84.3f}}),
        M(86, 88, kStyleThrust, {{86, 86.2f}}),
        M(88, 90, kStyleThrust, {{88, 88.2f}}),
        M(90, 95, kStyleThrust, {{91.8f, 92.1f}}),
        M(95, 96, kStyleGuard),
        M(96, 98, kStyleRecover),
        M(100, 107, kStyleThrust, {{103.3f, 104.1f}}),
        M(110, 120, kStyleThrust, {{112, 112.6f}, {113.9f, 114.5f}, {115.9f, 116.5f}}),
        M(120, 128, kStyleSlashRight, {{123.4f, 124.3f}}),
        M(130, 137, kStyleThrust, {{134, 134.5f}}),
        M(137, 146, kStyleSpin, {{138.6f, 145}}),
        M(146, 151, kStyleThrust, {{146.4f, 147.8f}}),
        M(151, 152, kStyleGuard),
        M(152, 154, kStyleRecover),
        M(154, 155, kStyleGuard),
        M(155, 157, kStyleRecover),
        M(160, 169, kStyleOverhead, {{163, 164.6f}}),
        M(170, 182, kStyleSlashLeft, {{172.8f, 174.6f}, {176.8f, 178.6f}}),
        M(185, 196, kStyleThrust, {{188, 188.3f}, {189, 189.3f}, {190, 190.3f}, {191, 191.3f}}),
    };
}

// Joins a name, a body and a motion table into one spec. The name serves both as the file name
// under obj/chr/ and as the body's prefix. The radius stays 0 and namedMeshes stays empty; a
// caller that needs mesh names adds them to the returned spec.
ActorSpec Playable(const std::string& name, Body body, std::vector<Motion> motions,
                   std::vector<Joint> named) {
    ActorSpec spec;
    spec.path = "obj/chr/" + name;
    // Set before the loop below, because JointName is handed this body: the frame names are asked
    // for with the prefix already in place. The same body is moved into the spec afterwards, so
    // the names and the built model start from the same prefix.
    body.prefix = name;
    for (Joint j : named)
        spec.namedFrames.push_back(JointName(body, j));
    // The motions have to be read here, before they are moved into spec.attacks two lines down.
    // After the move the vector can no longer be relied on, and the spec could be left with the
    // common ranges alone.
    spec.ranges = RangesOf(motions);
    spec.body = std::move(body);
    spec.attacks = std::move(motions);
    return spec;
}

// The push order follows the character numbers used above the motion tables: KDA is 0, neri 1,
// brask 2 and pell 3. Fields a block doesn't set keep the defaults of Body, so each block shows
// just what sets that character apart.
std::vector<ActorSpec> MakePlayable() {
    std::vector<ActorSpec> all;
    Body kda;
    kda.top = {0.25f, 0.35f, 0.75f};
    kda.bottom = {0.2f, 0.2f, 0.3f};
    kda.accent = {0.85f, 0.7f, 0.3f};
    // Both weapon slots get the same kind. This is the one playable body that fills weapon1, and
    // the windows of its motions tell the two blades apart through their leads.
    kda.weapon0 = kda.weapon1 = 1;
    kda.weaponLength = 1.0f;
    // The two mesh names appear again in namedMeshes below. Both places must spell them alike,
    // since one names the meshes of the body and the other lists the names the game looks up.
    kda.weaponMesh0 = "Mesh13_KDA_sword_0";
    kda.weaponMesh1 = "Mesh14_KDA_sword_1";
    all.push_back(
        Playable("KDA", kda, Kda(),
                 {kJointBody, kJointWeapon0, kJointWeapon1, kJointRightFoot, kJointLeftFoot}));
    // back() is the spec pushed just above, so this line has to stay directly after that push.
    // Placed after the next one, it would give KDA's mesh names to neri.
    all.back().namedMeshes = {"Mesh13_KDA_sword_0", "Mesh14_KDA_sword_1"};

    // No weapon field is set, and so the frames asked for are the hands and feet where the other
    // characters list weapon joints.
    Body neri;
    neri.bulk = 0.9f;
    neri.top = {0.85f, 0.3f, 0.35f};
    neri.bottom = {0.3f, 0.25f, 0.2f};
    neri.accent = {0.95f, 0.95f, 0.9f};
    all.push_back(
        Playable("neri", neri, Neri(),
                 {kJointBody, kJointRightHand, kJointLeftHand, kJointRightFoot, kJointLeftFoot}));

    // One weapon, so one weapon joint is named. It is given through weaponPart0, where KDA uses
    // weaponMesh0, and namedMeshes stays empty.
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
    all.push_back(Playable("brask", brask, Brask(), {kJointBody, kJointWeapon0}));

    // Same arrangement as brask, one long weapon on the right held with both hands, but on a
    // slimmer build: bulk 0.95 against 1.25.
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

// One enemy as written in the table. The name becomes both the file name and the frame prefix, and
// the radius sets the body's size as well as the spec's collision radius, so changing it alters
// the look too.
struct EnemyRow {
    const char* name;
    float radius;
    std::vector<Motion> attacks;
};

// The three attack motions of each kind (the AI starts them at 80, 90 and 100), at the ranges
// their handlers play; the windows hold the poses their hit tests see, or for a motion that hurts
// only through its effects the moments it releases them.
std::vector<EnemyRow> EnemyRows() {
    // The three plain attacks that many kinds share. A row that lists a, b or c receives its own
    // copy, so a kind that needs other timing spells out its motion in place and the shared ones
    // stay as they are.
    const Motion a = M(80, 90, kStyleSlashRight, {{84.9f, 86.2f}});
    const Motion b = M(90, 100, kStyleSlashLeft, {{95.4f, 96.2f}});
    const Motion c = M(100, 110, kStyleOverhead, {{104.3f, 106.2f}});
    // Seven windows of 0.8, one every 2 time units from 103 to 115. They do not fit in the usual
    // ten units, which is why this motion runs on to 120.
    const Motion sweep = M(100, 120, kStyleSpin,
                           {{103, 103.8f},
                            {105, 105.8f},
                            {107, 107.8f},
                            {109, 109.8f},
                            {111, 111.8f},
                            {113, 113.8f},
                            {115, 115.8f}});
    // The order of the rows is part of the data: MakeEnemies counts them, and the count selects
    // the case in EnemyBody. "zombie" is 0, "knight" 6 and "prince4" 23. Inserting or swapping
    // rows without renumbering the cases gives later kinds the wrong look. Equal window ends such
    // as 93 and 93 mark one moment. Some kinds have more than three entries because a short guard
    // is cut out between attacks, as at 89 to 90.
    return {
        {"zombie", 0.8f, {a, M(90, 100, kStyleCast, {{92.9f, 93}}), c}},
        {"zombie2", 0.8f, {a, M(90, 100, kStyleCast, {{93, 93}, {95.4f, 96.8f}}), c}},
        {"Dullahan", 0.8f, {a, b, M(100, 115, kStyleFlurry, {{105, 106.1f}, {109, 111.2f}})}},
        {"Death", 0.8f, {a, b, sweep}},
        {"Death2", 0.8f, {a, b, M(100, 110, kStyleCast, {{104, 106.2f}})}},
        {"Death3", 0.8f, {a, b, M(100, 110, kStyleCast, {{104, 106.2f}})}},
        {"knight", 0.8f, {a, b, c}},
        {"z_knight", 0.8f, {a, b, c}},
        {"ogre", 0.8f, {a, b, c}},
        {"minotaur", 1.5f, {a, b, c}},
        {"z_minotaur", 1.5f, {a, b, c}},
        {"beast",
         2.0f,
         {M(80, 90, kStyleFlurry, {{83.5f, 84.3f}, {85.5f, 86.3f}}),
          M(90, 100, kStyleLeap, {{95, 96.3f}}), M(100, 110, kStyleOverhead, {{104.8f, 106.6f}})}},
        {"hunter2",
         0.8f,
         {M(80, 90, kStyleSlashRight, {{85, 86.3f}}), M(90, 100, kStyleThrust, {{94.9f, 96}}),
          M(100, 120, kStyleFlurry,
            {{103, 103.3f},
             {105, 105.3f},
             {107, 107.3f},
             {109, 109.3f},
             {111, 111.3f},
             {113, 113.3f},
             {115, 115.3f}})}},
        {"vice2",
         1.5f,
         {a, M(90, 100, kStyleSlashLeft, {{95, 96.2f}}), M(100, 110, kStyleCast, {{103, 103}})}},
        {"dark2",
         1.5f,
         {a, M(90, 100, kStyleSlashLeft, {{95, 96.2f}}), M(100, 110, kStyleCast, {{103, 103}})}},
        {"mystery2",
         1.0f,
         {a, M(90, 100, kStyleCast, {{93, 93}}), M(100, 110, kStyleThrust, {{106.4f, 107.4f}})}},
        {"holy",
         1.0f,
         {M(80, 90, kStyleFlurry, {{81.9f, 83.6f}, {84.9f, 86.6f}}),
          M(90, 100, kStyleSpin, {{93, 96.7f}}), M(100, 110, kStyleCast, {{105.2f, 105.2f}})}},
        {"satan",
         0.8f,
         {M(80, 90, kStyleCast, {{85, 85}, {88, 88}, {89, 89}}),
          M(90, 100, kStyleCast, {{95, 95}, {98, 98}, {99, 99}}),
          M(100, 110, kStyleStamp, {{105, 105}, {108, 108}, {109, 109}})}},
        {"baska",
         1.25f,
         {M(80, 90, kStyleCast, {{85.2f, 85.2f}}), M(90, 100, kStyleOverhead, {{93, 96.7f}}),
          M(100, 110, kStyleCast, {{105, 105}})}},
        {"dorn",
         0.8f,
         {M(80, 89, kStyleFlurry, {{82.4f, 84.2f}, {85.5f, 86.3f}}), M(89, 90, kStyleGuard),
          M(90, 95, kStyleCast, {{92.5f, 92.5f}}), M(95, 100, kStyleGuard),
          M(100, 114, kStyleFlurry, {{103.4f, 104.8f}, {109, 109.8f}})}},
        {"prince",
         0.8f,
         {M(80, 90, kStyleCast, {{86, 87}}), M(90, 100, kStyleThrust, {{96, 97}}),
          M(100, 110, kStyleCast, {{106, 107}})}},
        {"prince2",
         1.0f,
         {M(80, 90, kStyleFlurry, {{84, 85.2f}, {85.9f, 87.1f}}),
          M(90, 100, kStyleSpin, {{92.9f, 96.2f}}),
          M(100, 110, kStyleOverhead, {{103.8f, 107.2f}})}},
        {"prince3",
         1.5f,
         {M(80, 89, kStyleFlurry, {{83.4f, 84.3f}, {85.5f, 86.2f}}), M(89, 90, kStyleGuard),
          M(90, 100, kStyleOverhead, {{95.4f, 96.4f}}), M(100, 110, kStyleCast, {{106, 106.9f}})}},
        {"prince4",
         0.8f,
         {M(80, 89, kStyleSlashRight, {{83.9f, 85.4f}}), M(89, 90, kStyleGuard),
          M(90, 106, kStyleStamp, {{94, 95}, {96, 97}, {98, 99}, {100, 101}, {102, 102}}),
          M(106, 110, kStyleGuard),
          M(110, 120, kStyleFlurry, {{113.9f, 115.2f}, {116.4f, 117.7f}})}},
    };
}

// Each kind's look: a build, colours, and what it wears and carries.
Body EnemyBody(int kind, float radius) {
    // Size comes from the collision radius. A radius of 0.8 gives scale 1.15 and bulk 0.9, 1.5
    // gives 1.5 and 1.25, and 2.0 gives 1.75 and 1.5. Cases that write bulk += build on this
    // value, while those that assign it discard the radius's share.
    Body b;
    b.scale = 0.75f + 0.5f * radius;
    b.bulk = 0.9f + 0.5f * (radius - 0.8f);
    // Starting values for the switch. Case 6 is the only one that keeps the length of 1.0; the
    // others set their own. weaponOnRight is left alone by all of them.
    b.weaponLength = 1.0f;
    b.weaponOnRight = true;
    // Takes the colours in the order skin, top, bottom, accent, and writes straight into b through
    // the reference. All four are of the same type, so swapped arguments would compile without
    // complaint.
    auto colours = [&b](Colour skin, Colour top, Colour bottom, Colour accent) {
        b.skin = skin, b.top = top, b.bottom = bottom, b.accent = accent;
    };
    // Tones shared by several kinds, named here so that a change reaches each of them.
    const Colour bone{0.9f, 0.88f, 0.8f}, steel{0.6f, 0.62f, 0.68f}, gold{0.9f, 0.75f, 0.3f};
    // kind is the row number in EnemyRows, counted from 0. Labels that share a block first set
    // what the kinds have in common and then override single fields for one of them, so the order
    // of statements inside a block matters.
    switch (kind) {
        case 0:
            colours({0.55f, 0.7f, 0.5f}, {0.45f, 0.35f, 0.25f}, {0.3f, 0.25f, 0.2f},
                    {0.9f, 0.2f, 0.2f});
            b.hunch = 25, b.weapon0 = 8, b.weaponLength = 0.3f;
            break;
        case 1:
            colours({0.4f, 0.55f, 0.4f}, {0.3f, 0.25f, 0.3f}, {0.25f, 0.2f, 0.2f},
                    {1.0f, 0.5f, 0.1f});
            // The extra bulk is added to the radius's share: at radius 0.8 that makes 0.9 + 0.15 =
            // 1.05, a heavier figure than case 0 at the same scale.
            b.hunch = 30, b.bulk += 0.15f, b.weapon0 = 8, b.weaponLength = 0.35f;
            break;
        case 2:
            colours(steel, {0.3f, 0.3f, 0.38f}, {0.25f, 0.25f, 0.3f}, {0.6f, 0.1f, 0.1f});
            // The one kind with head switched off.
            b.head = false, b.shield = true, b.weapon0 = 1, b.weaponLength = 1.1f;
            break;
        case 3:
        case 4:
        case 5: {
            // Indexed with kind - 3, so the three robes belong to cases 3, 4 and 5 in that order.
            // A further label on this block would need a further entry, or the index would run
            // past the end.
            const Colour robes[3] = {
                {0.12f, 0.1f, 0.14f}, {0.5f, 0.7f, 0.95f}, {0.7f, 0.15f, 0.1f}};
            colours(bone, robes[kind - 3], robes[kind - 3], {0.9f, 0.3f, 0.9f});
            b.robe = b.hood = true, b.weapon0 = 4, b.weaponLength = 1.4f, b.twoHanded = true;
            // The two casters carry a staff; the fire one wears horns under its hood.
            if (kind != 3) b.weapon0 = 7, b.weaponLength = 1.5f, b.twoHanded = false;
            // Comes on top of the staff settings just above, so kind 5 has the hood, the staff,
            // the horns and the stoop together.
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
            // Same radius as the knights, so the same scale of 1.15, but bulk goes from 0.9 to
            // 1.4: wider, not taller.
            b.bulk += 0.5f, b.hunch = 15, b.weapon0 = 5, b.weaponLength = 1.2f;
            break;
        case 9:
        case 10:
            colours(kind == 9 ? Colour{0.5f, 0.32f, 0.2f} : Colour{0.3f, 0.3f, 0.32f},
                    {0.35f, 0.2f, 0.15f}, {0.3f, 0.2f, 0.15f}, bone);
            b.horns = true, b.hunch = 10, b.weapon0 = 6, b.weaponLength = 1.3f, b.twoHanded = true;
            // Kind 10 starts from kind 9's settings and replaces the weapon, its length and the
            // stoop. The horns and the two-handed grip set on the line before carry over.
            if (kind == 10) b.tail = true, b.hunch = 25, b.weapon0 = 5, b.weaponLength = 1.4f;
            break;
        case 11:
            colours({0.45f, 0.2f, 0.15f}, {0.4f, 0.18f, 0.12f}, {0.3f, 0.15f, 0.1f}, bone);
            // At radius 2.0 this is the largest body, and 55 is the deepest hunch in the switch.
            // Both weapon slots hold the same kind.
            b.hunch = 55, b.horns = b.tail = true, b.weapon0 = b.weapon1 = 8, b.weaponLength = 0.5f;
            break;
        case 12:
            colours({0.9f, 0.75f, 0.6f}, {0.2f, 0.4f, 0.25f}, {0.3f, 0.25f, 0.2f}, gold);
            // Assigned, not added: the 0.9 that radius 0.8 gave is dropped for a slimmer 0.85.
            b.bulk = 0.85f, b.hood = true, b.weapon0 = b.weapon1 = 1, b.weaponLength = 0.8f;
            break;
        case 13:
        case 14:
            colours(kind == 13 ? Colour{0.55f, 0.3f, 0.6f} : Colour{0.15f, 0.12f, 0.18f},
                    {0.3f, 0.15f, 0.35f}, {0.2f, 0.1f, 0.25f}, {0.9f, 0.2f, 0.3f});
            b.wings = b.horns = true, b.weapon0 = b.weapon1 = 8, b.weaponLength = 0.45f;
            // Undoes the wings that the shared line above has just given to both kinds; the horns
            // and the two weapons remain. It has to follow that line to have an effect.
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
            // With radius 1.25 the bulk starts at 1.125 and ends at 1.425.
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
            // Replaces the radius's bulk as case 12 does. The later prince kinds keep theirs, so
            // "prince3" at radius 1.5 is much larger than this one.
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
        // Kind 23, the last row, lands here. So would a row appended to the table without a case
        // of its own: it would build without an error, but with this look.
        default:
            colours({0.35f, 0.3f, 0.4f}, {0.1f, 0.08f, 0.15f}, {0.12f, 0.1f, 0.18f},
                    {0.8f, 0.2f, 0.9f});
            b.wings = b.horns = b.tail = true, b.hunch = 15, b.weapon0 = b.weapon1 = 8,
            b.weaponLength = 0.5f;
            break;
    }
    return b;
}

// Makes one spec per row and passes the row number to EnemyBody. namedFrames and namedMeshes stay
// empty for enemies, and path and prefix come from the same name, as they do for the playable
// ones.
std::vector<ActorSpec> MakeEnemies() {
    std::vector<ActorSpec> all;
    int kind = 0;
    // The reference is not const because the attacks are moved out of the row further down.
    // EnemyRows returns a fresh vector, which lives until the loop ends, so emptying its rows
    // affects no later call.
    for (EnemyRow& row : EnemyRows()) {
        ActorSpec spec;
        spec.path = std::string("obj/chr/") + row.name;
        spec.body = EnemyBody(kind, row.radius);
        // Set after EnemyBody, which returns a whole new Body and would overwrite a prefix set
        // earlier.
        spec.body.prefix = row.name;
        spec.radius = row.radius;
        // Reads the attacks before the next line moves them away, as in Playable.
        spec.ranges = RangesOf(row.attacks);
        spec.attacks = std::move(row.attacks);
        all.push_back(std::move(spec));
        ++kind;
    }
    return all;
}

}  // namespace

// Built at the first call and then shared, so references to its entries stay valid for the rest of
// the run. The build reads kCommonRanges, which is filled during start-up, so call this from code
// that runs after static initialisation.
const std::vector<ActorSpec>& PlayableCharacters() {
    static const std::vector<ActorSpec> all = MakePlayable();
    return all;
}

// Follows the same first-call rule as PlayableCharacters. An entry's index equals its kind in
// EnemyBody, 0 to 23.
const std::vector<ActorSpec>& Enemies() {
    static const std::vector<ActorSpec> all = MakeEnemies();
    return all;
}

// Only the body and the attacks shape the file. Path, radius, ranges and the name lists describe
// the actor to other users of the spec, and changing them here leaves the model as it was.
xfile::File BuildActorFile(const ActorSpec& spec) {
    return BuildActor(spec.body, spec.attacks);
}

}  // namespace models
