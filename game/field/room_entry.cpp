/*
 * Takes the player from one room into the next as one fixed sequence, started by EnterRoom. The
 * player first walks on through the passage, then the old actors go and the new map is loaded.
 * There the path splits: a story event may take over a boss room, otherwise the player is placed,
 * the room populated and music and camera set. The steps share g_actors[0], whose position after
 * placement also decides which passage cut-scene starts.
 */
#include "field/room_entry.h"

#include "actors/actor.h"
#include "actors/move_set_char0.h"
#include "engine/music.h"
#include "engine/resource_lists.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/follow_camera.h"
#include "field/map_collision.h"
#include "field/map_loading.h"
#include "field/room_population.h"
#include "field/world_grid.h"
#include "scenes/door_scene.h"
#include "scenes/event_scene.h"

namespace {

constexpr int kWalkThroughSteps = 500;
constexpr int kCameraSettleSteps = 1000;
constexpr unsigned kAreaMusicRepeats = 60000;

// The boss rooms whose first entry plays their story event instead of the room.
struct BossEvent {
    int room;
    int event;
};

// Each room stands here once, since StartBossEvent decides on the first row that matches.
constexpr BossEvent kBossEvents[] = {
    {24, 1},  {12, 2},  {47, 4},  {36, 6},  {45, 8},  {8, 10},
    {33, 12}, {51, 13}, {52, 15}, {50, 17}, {78, 20},
};

// Returns true only when it has started an event. Room 12 with visits 0 and eventDone 0 starts
// event 2; once either is set it gives false and the room is entered like any other.
bool StartBossEvent(int room) {
    for (const BossEvent& boss : kBossEvents) {
        if (boss.room != room) continue;
        if (g_roomRecords[room].visits != 0 || g_roomRecords[room].eventDone != 0) return false;
        StartEvent(boss.event);
        return true;
    }
    return false;
}

// The cut-scene played on arrival through a passage: the room entered and the side the player
// stands at.
struct EntryScene {
    int room;
    RoomSide side;
    int scene;
};

constexpr int kWarp0 = 16;
constexpr int kWarp1 = 17;
constexpr int kWarp2 = 18;
constexpr int kWarp3 = 19;
constexpr int kWarp4 = 20;
constexpr int kWarp5 = 21;
constexpr int kWarp6 = 22;
constexpr int kDoor12 = 15;

constexpr EntryScene kEntryScenes[] = {
    {12, kSideMinusZ, kWarp0},  {17, kSideMinusZ, kWarp0},  {18, kSideMinusZ, kWarp0},
    {24, kSideMinusZ, kWarp0},  {47, kSideMinusZ, kWarp0},  {3, kSidePlusZ, kWarp0},
    {8, kSidePlusZ, kWarp0},    {9, kSidePlusZ, kWarp0},    {15, kSidePlusZ, kWarp0},
    {38, kSidePlusZ, kWarp0},   {21, kSideMinusX, kWarp0},  {24, kSideMinusX, kWarp0},
    {25, kSideMinusX, kWarp0},  {37, kSideMinusX, kWarp0},  {45, kSideMinusX, kWarp0},
    {20, kSidePlusX, kWarp0},   {23, kSidePlusX, kWarp0},   {24, kSidePlusX, kWarp0},
    {36, kSidePlusX, kWarp0},   {44, kSidePlusX, kWarp0},   {4, kSideMinusX, kWarp1},
    {3, kSidePlusX, kWarp1},    {17, kSideMinusX, kWarp2},  {16, kSidePlusX, kWarp2},
    {29, kSideMinusZ, kWarp2},  {20, kSidePlusZ, kWarp2},   {33, kSideMinusZ, kWarp3},
    {39, kSideMinusZ, kWarp3},  {24, kSidePlusZ, kWarp3},   {30, kSidePlusZ, kWarp3},
    {28, kSideMinusZ, kWarp4},  {19, kSidePlusZ, kWarp4},   {55, kSideMinusX, kWarp5},
    {54, kSidePlusX, kWarp5},   {54, kSideMinusX, kWarp6},  {53, kSidePlusX, kWarp6},
    {50, kSideMinusZ, kDoor12}, {41, kSidePlusZ, kDoor12},  {33, kSideMinusX, kDoor12},
    {32, kSidePlusX, kDoor12},  {51, kSideMinusZ, kDoor12}, {42, kSideMinusZ, kDoor12},
    {33, kSidePlusZ, kDoor12},  {42, kSidePlusZ, kDoor12},  {52, kSideMinusZ, kDoor12},
    {43, kSidePlusZ, kDoor12},  {34, kSideMinusX, kDoor12}, {33, kSidePlusX, kDoor12},
};

// The way the player's frame z axis points when walking on over each edge (the model faces
// its local -z, so it faces the way out).
constexpr D3DVECTOR kTravelAxes[kSideCount] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}};

enum Area : int { kAreaA, kAreaB, kAreaC };

// kAreaB is a block of three by three rooms whose rows start nine numbers apart. So 33 gives
// kAreaB, 35 gives kAreaA and 60 gives kAreaC.
Area AreaOfRoom(int room) {
    if (room >= 56) return kAreaC;
    const bool inBlock =
        (room >= 32 && room <= 34) || (room >= 41 && room <= 43) || (room >= 50 && room <= 52);
    return inBlock ? kAreaB : kAreaA;
}

// Indexed by Area, so the order must follow the enum.
constexpr int kAreaMusic[] = {kMusicMemory, kMusicMemory2, kMusicDarkworld};

// Where the player starts in a room instead of the edge it came over, and the way its frame's
// z axis points (the model faces the other way, towards the room's centre).
struct StartPoint {
    int room;
    bool firstVisitOnly;
    D3DVECTOR position;
    D3DVECTOR facing;
};

// EnterRoom gets to the points of the rooms in kBossEvents at visits 0 only once eventDone is set,
// because until then the event makes it return early. Room 78 uses its point on every visit.
constexpr StartPoint kStartPoints[] = {
    {1, true, {0, 0, -8}, {0, 0, -1}},    {12, true, {0, 0, -8}, {0, 0, -1}},
    {24, true, {0, 0, -8}, {0, 0, -1}},   {33, true, {0, 0, -8}, {0, 0, -1}},
    {47, true, {0, 0, -8}, {0, 0, -1}},   {50, true, {0, 0, -8}, {0, 0, -1}},
    {51, true, {0, 0, -8}, {0, 0, -1}},   {52, true, {0, 0, -8}, {0, 0, -1}},
    {58, true, {0, 0, -8}, {0, 0, -1}},   {8, true, {0, 0, 8}, {0, 0, 1}},
    {36, true, {8, 0, 0}, {1, 0, 0}},     {45, true, {-8, 0, 0}, {-1, 0, 0}},
    {78, false, {0, 28, -5}, {0, 0, -1}}, {79, true, {0, 0, -5}, {0, 0, -1}},
};

// Works only on a position already past an edge; one inside the room stays as it is. One axis is
// changed at most: beyond the +x edge at z 2 the player comes in at x -13, still at z 2.
void MoveToOppositeEdge(D3DVECTOR& p) {
    if (p.x > kRoomEdge) {
        p.x = -13;
    } else if (p.x < -kRoomEdge) {
        p.x = 13;
    } else if (p.z > kRoomEdge) {
        p.z = -13;
    } else if (p.z < -kRoomEdge) {
        p.z = 13;
    }
}

}  // namespace

void EnterRoom() {
    const int room = RoomOfCell(g_currentCell);
    WalkPlayerThroughExit();
    ClearRoomActors();
    // Rooms count from 1 and maps from 0, so room 24 loads map 23. This has to follow the walk,
    // which still needs the faces of the room being left.
    if (IsGridRoom(room)) LoadMap(room - 1);
    if (IsGridRoom(room) && StartBossEvent(room)) {
        // The event takes over here: placement, enemies, pickups and music are all skipped.
        g_skillStage = 0;
        return;
    }
    // Must come before PopulateRoom, which turns the enemies towards the player, and before
    // StartEntryDoorScene, which tests where the player stands.
    PlacePlayerAtEntrance();
    PopulateRoom();
    SelectAreaMusic();
    g_cameraBody.followDistance = 6.0f;
    g_cameraBody.minHeight = 3.0f;
    if (StartEntryDoorScene()) g_skillStage = 0;
}

void WalkPlayerThroughExit() {
    Actor& player = g_actors[0];
    if (!player.frame) return;
    const RoomSide side = CrossedEdge(player.pos);
    if (side != kSideCount) {
        const D3DVECTOR& axis = kTravelAxes[side];
        player.frame->SetOrientation(g_sceneFrame, axis.x, axis.y, axis.z, 0, 1, 0);
    }
    const int room = RoomOfCell(g_currentCell);
    // The step count bounds the walk. `room` is already the room being entered, so rooms 3 to 6
    // get no walk at all, while for room 7 the height is tested anew before each step.
    for (int step = 0; step < kWalkThroughSteps; ++step) {
        if (room >= 3 && room <= 6) break;
        if (room == 7 && player.pos.y > -41.0f) break;
        // Forward is the frame's negative z, hence the minus sign. The old position is saved
        // before the new one is read back, so MoveActor sees both ends of the step.
        player.frame->SetPosition(player.frame, 0, 0, -player.speed);
        player.prevPos = player.pos;
        player.frame->GetPosition(g_sceneFrame, &player.pos);
        MoveActor(&player, &g_actorFaces);
    }
}

void PlacePlayerAtEntrance() {
    Actor& player = g_actors[0];
    if (!player.frame) return;
    MoveToOppositeEdge(player.pos);
    const int room = RoomOfCell(g_currentCell);
    for (const StartPoint& start : kStartPoints) {
        if (start.room != room) continue;
        // A visited room falls through to the edge position that MoveToOppositeEdge has already
        // set.
        if (start.firstVisitOnly && g_roomRecords[room].visits != 0) continue;
        player.pos = start.position;
        player.frame->SetOrientation(g_sceneFrame, start.facing.x, start.facing.y, start.facing.z,
                                     0, 1, 0);
        break;
    }
    // Room 78 starts at y 28, so the base and ground heights have to follow the new position.
    player.baseHeight = player.groundHeight = player.pos.y;
    PlacePlayerFrame(player);
    player.prevPos = player.pos;
    // The camera starts just behind and above the player, as the model faces -z, and its world
    // position is read back for the camera body. Equal old and new positions leave no jump from
    // the last room for UpdateCamera to work on.
    g_cameraFrame->SetPosition(player.frame, 0, 1.5f, 1.0f);
    g_cameraFrame->GetPosition(g_sceneFrame, &g_cameraBody.pos);
    g_cameraBody.prevPos = g_cameraBody.pos;
    for (int i = 0; i < kCameraSettleSteps; ++i)
        UpdateCamera(&g_cameraBody, &g_cameraFaces);
}

void SelectAreaMusic() {
    if (g_sceneIndex != kSceneField) return;
    const Area area = AreaOfRoom(RoomOfCell(g_currentCell));
    // Compares with the room just left, so g_previousCell must still hold its cell. Going from 31
    // to 32 changes the music, going from 32 to 33 lets it play on.
    if (area == AreaOfRoom(RoomOfCell(g_previousCell))) return;
    PlayMusicWithTransition(kAreaMusic[area], kAreaMusicRepeats);
}

// True means that no scene started, and EnterRoom then resets g_skillStage. The side is the one
// the player arrives at, after the move to the opposite edge, not the one it left by.
bool StartEntryDoorScene() {
    const D3DVECTOR& p = g_actors[0].pos;
    const int room = RoomOfCell(g_currentCell);
    for (const EntryScene& entry : kEntryScenes) {
        if (entry.room != room || !IsBeyond(p, entry.side, kPassageDepth)) continue;
        StartDoorScene(entry.scene);
        return false;
    }
    return true;
}
