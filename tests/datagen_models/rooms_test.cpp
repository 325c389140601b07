// The rooms: every passage the game names is open on both sides and lines up, every layer reads
// back, the walk check passes on every room and fails on rooms broken on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "models/model_checks.h"
#include "models/rooms.h"
#include "models/walk_check.h"
#include "models/world.h"
#include "xfile/xfile.h"

namespace {

using namespace models;

const RoomDesign& Room(int room) {
    return RoomByMap(room - 1);
}

const Passage* PassageTo(const RoomDesign& r, int other) {
    for (const Passage& p : r.passages)
        if (p.toRoom == other) return &p;
    return nullptr;
}

TEST(World, NamedPassagesAreOpenOnBothSides) {
    for (const NamedPassage& n : NamedPassages()) {
        EXPECT_NE(PassageTo(Room(n.a), n.b), nullptr) << n.a << "-" << n.b;
        EXPECT_NE(PassageTo(Room(n.b), n.a), nullptr) << n.b << "-" << n.a;
    }
}

TEST(World, EveryPassageLinesUpWithItsPartner) {
    for (const RoomDesign& r : AllRooms())
        for (const Passage& p : r.passages) {
            SCOPED_TRACE(std::to_string(r.room) + " " + SideName(p.side) + " -> " +
                         std::to_string(p.toRoom));
            ASSERT_GE(p.toRoom, 1);
            ASSERT_LE(p.toRoom, 78);
            const RoomDesign& other = Room(p.toRoom);
            bool upper = p.height > kUpperFloorHeight;
            // The way back, found as the game finds it: from the far room's cell over the
            // opposite side, on the floor of the grid the height gives.
            const Passage* back = FindPassage(other, Opposite(p.side), upper);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->toRoom, r.room);
            EXPECT_FLOAT_EQ(back->offset, p.offset);
            EXPECT_FLOAT_EQ(back->height, p.height);
            // And the exit arithmetic of the game leads there.
            int cell = CellOfRoom(r.room);
            EXPECT_EQ(RoomInCell(ExitCell(cell, p.side, upper)), p.toRoom);
        }
}

TEST(World, ClosedRoomsAndTheClimb) {
    EXPECT_TRUE(Room(79).passages.empty());  // the practice room
    EXPECT_TRUE(RoomByMap(79).passages.empty());
    EXPECT_TRUE(RoomByMap(80).passages.empty());
    // Room 1 has one way out, into room 6; its -z edge would lead into the upper floor.
    ASSERT_EQ(Room(1).passages.size(), 1u);
    EXPECT_EQ(Room(1).passages[0].toRoom, 6);
    // The tower rises from 8 to 28 over rooms 75-78, each joined above height 7.
    EXPECT_FLOAT_EQ(FloorHeight(75, 0, 0), 8);
    EXPECT_FLOAT_EQ(FloorHeight(76, 0, -6), 8);
    EXPECT_FLOAT_EQ(FloorHeight(76, 0, 0), 10);
    EXPECT_FLOAT_EQ(FloorHeight(76, 0, 5), 13);
    EXPECT_FLOAT_EQ(FloorHeight(77, 0, -6), 19.5f);
    EXPECT_FLOAT_EQ(FloorHeight(77, 0, 0), 22.5f);
    EXPECT_FLOAT_EQ(FloorHeight(77, 0, 6), 25.5f);
    EXPECT_FLOAT_EQ(FloorHeight(78, 0, -5), 28);
    EXPECT_FLOAT_EQ(FloorHeight(63, 5, 0), 4.5f);
    EXPECT_FLOAT_EQ(FloorHeight(65, -5, 0), 4.5f);
    for (int room : {75, 76, 77, 78})
        for (const Passage& p : Room(room).passages)
            EXPECT_GT(p.height, kUpperFloorHeight) << room;
    EXPECT_NE(FindPassage(Room(63), kSidePlusX, true), nullptr);
    EXPECT_NE(FindPassage(Room(65), kSideMinusX, true), nullptr);
}

TEST(Rooms, EveryLayerReadsBackAndPassesItsChecks) {
    size_t largest = 0;
    for (const RoomDesign& r : AllRooms())
        for (Layer layer : LayersOf(r)) {
            std::string path = r.baseName + LayerSuffix(layer);
            std::string text = xfile::Write(BuildLayer(r, layer));
            xfile::File file;
            std::string error;
            ASSERT_EQ(xfile::Read(text, file, &error), xfile::ReadResult::kOk)
                << path << ": " << error;
            EXPECT_EQ(CheckModel(path, file), "") << path;
            if (layer == kLayerBase) largest = std::max(largest, file.meshes[0].faces.size());
            if (layer == kLayerRadar)
                for (const xfile::Vector3& v : file.meshes[0].vertices) {
                    EXPECT_LE(std::fabs(v.x), 15 * kRadarScale + 1e-4f) << path;
                    EXPECT_LE(std::fabs(v.z), 15 * kRadarScale + 1e-4f) << path;
                }
        }
    EXPECT_LT(largest, 5000u);
}

TEST(Rooms, OverlaysOnlyForTheRoomsThatLoadThem) {
    int overlays = 0;
    for (const RoomDesign& r : AllRooms()) {
        auto layers = LayersOf(r);
        if (std::find(layers.begin(), layers.end(), kLayerOverlay) == layers.end()) continue;
        ++overlays;
        xfile::Mesh mesh = BuildLayerMesh(r, kLayerOverlay);
        for (const xfile::Material& m : mesh.materials)
            EXPECT_FALSE(m.textureFile.empty()) << r.baseName;
    }
    EXPECT_EQ(overlays, 15);
    EXPECT_EQ(RoomByMap(78).baseName, "obj/map/p");
    EXPECT_EQ(RoomByMap(80).baseName, "obj/map/06/81");
}

TEST(Rooms, ActorLayerFloorsFaceUpAndWallsFaceIn) {
    for (const RoomDesign& r : AllRooms()) {
        xfile::Mesh mesh = BuildLayerMesh(r, kLayerActors);
        for (size_t f = 0; f < mesh.faces.size(); ++f) {
            const xfile::Vector3& n = mesh.normals[mesh.normalFaces[f][0]];
            ASSERT_TRUE(n.y > 0.5f || std::fabs(n.y) < 0.01f) << r.baseName;
            if (n.y > 0.5f) continue;
            // A wall's normal points from its plane toward the room centre or away from a pillar.
            const xfile::Vector3& v = mesh.vertices[mesh.faces[f][0]];
            bool perimeter = std::fabs(std::fabs(v.x) - 15) < 1e-3f && std::fabs(n.x) > 0.9f;
            perimeter |= std::fabs(std::fabs(v.z) - 15) < 1e-3f && std::fabs(n.z) > 0.9f;
            if (perimeter) {
                EXPECT_LT(n.x * v.x + n.z * v.z, 0) << r.baseName;
            }
        }
    }
}

// A room's actor layer built from a design that differs from the one the check holds it to.
std::string CheckBuiltFrom(const RoomDesign& built, const RoomDesign& judged) {
    return CheckWalkable(judged, BuildLayerMesh(built, kLayerActors));
}

TEST(WalkCheck, FailsOnAGapInAWallAtAnEmptyEdge) {
    RoomDesign broken = Room(79);  // closed on every side
    broken.passages.push_back({kSidePlusX, 0, 0, 0});
    std::string problem = CheckBuiltFrom(broken, Room(79));
    EXPECT_NE(problem.find("walkable past the +x edge"), std::string::npos) << problem;

    // A room whose -z edge leads to the upper floor when high: a low gap where only a passage
    // on the other floor exists is caught as well.
    RoomDesign low = Room(1);
    low.passages.push_back({kSideMinusZ, 0, 0, 0});
    problem = CheckBuiltFrom(low, Room(1));
    EXPECT_NE(problem.find("-z"), std::string::npos) << problem;
}

TEST(WalkCheck, FailsOnAPassageBlockedOnOneSide) {
    RoomDesign blocked = Room(26);
    ASSERT_GE(blocked.passages.size(), 2u);
    blocked.passages.erase(blocked.passages.begin());
    std::string problem = CheckBuiltFrom(blocked, Room(26));
    EXPECT_NE(problem.find("cannot be reached"), std::string::npos) << problem;
}

TEST(WalkCheck, FailsOnAWallFacingAway) {
    xfile::Mesh mesh = BuildLayerMesh(Room(26), kLayerActors);
    // Turn the last wall round: its winding and its stored normal both flipped.
    size_t f = mesh.faces.size() - 1;
    std::swap(mesh.faces[f][1], mesh.faces[f][2]);
    xfile::Vector3& n = mesh.normals[mesh.normalFaces[f][0]];
    n = {-n.x, -n.y, -n.z};
    std::string problem = CheckWalkable(Room(26), mesh);
    EXPECT_NE(problem.find("faces"), std::string::npos) << problem;
}

TEST(WalkCheck, FailsOnANormalThatDisagreesWithItsFace) {
    xfile::Mesh mesh = BuildLayerMesh(Room(26), kLayerActors);
    mesh.normals[mesh.normalFaces[0][0]] = {0, -1, 0};
    EXPECT_NE(CheckWalkable(Room(26), mesh), "");
}

TEST(WalkCheck, FailsOnAHoleInTheFloor) {
    xfile::Mesh mesh = BuildLayerMesh(Room(26), kLayerActors);
    mesh.faces.erase(mesh.faces.begin() + 70);
    mesh.normalFaces.erase(mesh.normalFaces.begin() + 70);
    mesh.faceMaterials.erase(mesh.faceMaterials.begin() + 70);
    std::string problem = CheckWalkable(Room(26), mesh);
    EXPECT_NE(problem.find("no floor"), std::string::npos) << problem;
}

TEST(WalkCheck, FailsOnAPlacementInsideAPillar) {
    auto withPillars = std::find_if(AllRooms().begin(), AllRooms().end(),
                                    [](const RoomDesign& d) { return !d.pillars.empty(); });
    ASSERT_NE(withPillars, AllRooms().end());
    RoomDesign r = *withPillars;
    RoomDesign judged = r;
    const Pillar& p = r.pillars[0];
    judged.placements.push_back({{p.x + p.half + 0.3f, 0, p.z}, 0.8f, "enemy"});
    std::string problem = CheckBuiltFrom(r, judged);
    EXPECT_NE(problem.find("too near a wall"), std::string::npos) << problem;
}

TEST(WalkCheck, FailsOnAPlacementOffItsFloor) {
    // Room 55 has a raised dais; an actor put at height 0 on its slope, or a pickup floating
    // above the dais top, does not stand on the floor.
    struct Case {
        Placement placement;
    } cases[] = {
        {{{5, 0, 0}, 0.8f, "enemy"}},
        {{{5, 0.5f, 0}, 0.4f, "start point"}},
        {{{-8, 0.7f, 0}, 1.0f, "pickup"}},
        {{{5, 2.0f, 0}, 1.0f, "pickup"}},
    };
    for (const Case& c : cases) {
        RoomDesign judged = Room(55);
        judged.placements.push_back(c.placement);
        std::string problem = CheckBuiltFrom(Room(55), judged);
        EXPECT_NE(problem.find("does not stand on the floor"), std::string::npos)
            << c.placement.what << " " << problem;
    }
    // A pickup lying on the dais top or hovering half a unit over the ground is on its floor.
    RoomDesign judged = Room(55);
    judged.placements.push_back({{5, 1, 0}, 1.0f, "pickup"});
    judged.placements.push_back({{-8, 0.5f, 4}, 1.0f, "pickup"});
    EXPECT_EQ(CheckBuiltFrom(Room(55), judged), "");
}

}  // namespace

namespace {

using namespace models;

// Whether the exit locks hold the passage a-b shut, for `unbeaten` guardians left and the
// playable character.
bool Locked(int a, int b, int unbeaten, int character) {
    auto is = [a, b](int x, int y) { return (a == x && b == y) || (a == y && b == x); };
    if (is(3, 4)) return unbeaten == 5;
    if (is(16, 17) || is(20, 29)) return unbeaten >= 4;
    if (is(24, 33) || is(30, 39)) return unbeaten >= 3;
    if (is(19, 28)) return unbeaten >= 2;
    if (is(54, 55)) return unbeaten >= 1;
    if (is(53, 54)) return character != 2;
    if (is(41, 50) || is(32, 33)) return character != 0;
    if (is(42, 51) || is(33, 42)) return character == 0 || character == 1;
    if (is(43, 52) || is(33, 34)) return character != 1;
    return false;
}

// The rooms reachable from `from`; `below` keeps out of the rooms from that number on.
std::set<int> Reachable(int from, int unbeaten, int character, int below = 100) {
    std::set<int> seen = {from};
    std::vector<int> todo = {from};
    while (!todo.empty()) {
        int room = todo.back();
        todo.pop_back();
        for (const Passage& p : RoomByMap(room - 1).passages)
            if (p.toRoom < below && !Locked(room, p.toRoom, unbeaten, character) &&
                seen.insert(p.toRoom).second)
                todo.push_back(p.toRoom);
    }
    return seen;
}

TEST(World, TheLocksAreTheOnlyWaysOn) {
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE("character " + std::to_string(c));
        std::set<int> start = Reachable(1, 5, c);
        EXPECT_TRUE(start.count(26) && start.count(8) && start.count(36) && start.count(45));
        EXPECT_FALSE(start.count(3) || start.count(12));
        std::set<int> second = Reachable(1, 4, c);
        EXPECT_TRUE(second.count(12));
        EXPECT_FALSE(second.count(29) || second.count(47));
        std::set<int> third = Reachable(1, 3, c);
        EXPECT_TRUE(third.count(47));
        EXPECT_FALSE(third.count(33) || third.count(39));
        std::set<int> fourth = Reachable(1, 2, c);
        EXPECT_TRUE(fourth.count(33) && fourth.count(39));
        EXPECT_FALSE(fourth.count(28));
        // Through the block of nine each character finds the boss room of its own way; the
        // others it meets only from behind, from the last area (any order of the bosses).
        const int boss = c == 0 ? 50 : c == 1 ? 52 : 51;
        std::set<int> block = Reachable(1, 2, c, 56);
        for (int b : {50, 51, 52})
            EXPECT_EQ(block.count(b) > 0, b == boss) << b;
        EXPECT_TRUE(fourth.count(78)) << "the climb to the last room";
        EXPECT_TRUE(Reachable(1, 1, c).count(28));
        EXPECT_FALSE(Reachable(1, 1, c).count(55));
        EXPECT_TRUE(Reachable(1, 0, c).count(55));
        EXPECT_FALSE(Reachable(1, 0, c).count(79)) << "the practice room is closed";
    }
    std::set<int> any;
    for (int c = 0; c < 4; ++c)
        for (int room : Reachable(1, 0, c))
            any.insert(room);
    for (int room = 1; room <= 78; ++room)
        EXPECT_TRUE(any.count(room)) << room;
}

}  // namespace
