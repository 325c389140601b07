// The start-up reset of the game's tables and the reset of a new game.
#include <set>

#include "actors/actor.h"
#include "actors/hit_resolution.h"
#include "engine/overlay_sprites.h"
#include "field/field_objects_fixture.h"
#include "field/follow_camera.h"
#include "field/game_objects.h"
#include "field/world_grid.h"
#include "run/run_state.h"
#include "scenes/new_game.h"
#include "scenes/save_files.h"

namespace {

TEST_F(FieldObjectsTest, TheStartUpResetGivesEveryActorItsDefaults) {
    for (const Actor& actor : g_actors) {
        EXPECT_EQ(actor.frame, nullptr);
        EXPECT_EQ(actor.active, 0);
        EXPECT_EQ(actor.hp, 100);
        EXPECT_EQ(actor.maxHp, 100);
        EXPECT_FLOAT_EQ(actor.speed, 0.06f);
        EXPECT_FLOAT_EQ(actor.radius, 0.8f);
        EXPECT_FLOAT_EQ(actor.gravity, 2.5f);
        EXPECT_EQ(actor.attack, 1);
        EXPECT_EQ(actor.defence, 1);
        for (int resist : actor.resist)
            EXPECT_EQ(resist, 100);
    }
}

TEST_F(FieldObjectsTest, ANewGameStartsEveryRunFromTheSameState) {
    ASSERT_TRUE(CreateGameObjects());
    // The save files of an earlier run, with a total of 999.
    ReadSaveFiles();
    g_liveRecord.totalClearPoints = 999;
    WriteSaveFiles();
    // What a finished run leaves behind.
    g_playerCharacter = 3;
    g_currentCell = 5;
    g_comboHits = 12;
    g_enemiesDefeated = 40;
    g_savedHp[2] = 7;
    g_roomRecords[26].visits = 5;
    g_roomRecords[3].overlayOn = 1;
    g_overlaySprites[4].visible = 1;
    g_characterRecords[1].totalClearPoints = 5;

    StartNewGame();
    const Actor& player = g_actors[0];
    EXPECT_EQ(g_playerCharacter, 0);
    EXPECT_EQ(g_currentCell, 78);
    EXPECT_EQ(g_previousCell, 78);
    EXPECT_EQ(RoomOfCell(g_currentCell), 26);
    EXPECT_EQ(player.hp, 100);
    EXPECT_FLOAT_EQ(player.radius, 0.4f);
    EXPECT_EQ(player.attack, 2);
    EXPECT_EQ(player.defence, 2);
    for (int hp : g_savedHp)
        EXPECT_EQ(hp, 100);
    EXPECT_EQ(g_comboHudTimer, 100);
    EXPECT_EQ(g_comboHits, 0);
    EXPECT_EQ(g_enemiesDefeated, 0);
    EXPECT_FLOAT_EQ(g_cameraBody.followDistance, 8.0f);
    EXPECT_FLOAT_EQ(g_cameraBody.minHeight, 3.0f);
    for (const OverlaySprite& sprite : g_overlaySprites)
        EXPECT_EQ(sprite.visible, 0);
    const std::set<int> overlayRooms = {1, 5, 6, 7, 16, 17, 25, 27, 28, 35, 37, 44, 50, 52, 81};
    for (int room = 0; room < kRoomCount; ++room) {
        EXPECT_EQ(g_roomRecords[room].overlayOn, overlayRooms.count(room)) << "room " << room;
        EXPECT_EQ(g_roomRecords[room].visits, 0);
        EXPECT_EQ(g_roomRecords[room].eventDone, 0);
    }
    EXPECT_EQ(g_characterRecords[1].totalClearPoints, 999) << "the records are read as saved";
}

}  // namespace
