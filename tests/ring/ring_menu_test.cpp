// The ring menu in the running game: it opens with C while the player is idle, turns 5.4 degrees
// a step to the entry it was turned to, switches between the rings a character owns, equips
// swords and magic and uses items, closes back to play, and the world goes on meanwhile.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/actor.h"
#include "actors/sword_table.h"
#include "engine/graphics_device.h"
#include "engine/scene_root.h"
#include "field/field_scene.h"
#include "field/ring_menu.h"
#include "ring_play.h"
#include "run/run_state.h"
#include "support/game_driver.h"

namespace {

using namespace ringplay;
using testenv::GameDriver;

// Plays the ring menu inside the running game by pressing keys through a GameDriver, then reads
// the menu's globals, the live record and the positions of the Direct3D RM frames. A test enters
// the field with a made-up record, opens the ring, acts on it and checks what changed. Keys that
// make the menu leave its input state go through Tap and need WaitForInput before the next key;
// keys that keep it there go through Hold. Positions are read relative to a chosen frame, so the
// checks don't depend on where the player stands in the room.
D3DVECTOR PositionIn(IDirect3DRMFrame* frame, IDirect3DRMFrame* reference) {
    D3DVECTOR p{};
    frame->GetPosition(reference, &p);
    return p;
}

// Turns the ring once with `key` and checks every step of the turn and where it ends.
void CheckOneTurn(GameDriver& game, BYTE key, int count) {
    const int before = g_ringSelected;
    // Left moves one entry up and right one down, both wrapping. Adding count - 1 instead of
    // subtracting 1 keeps the modulo from going negative: with 5 entries, right from 0 gives (0 +
    // 4) % 5 = 4.
    const int expected = key == VK_LEFT ? (before + 1) % count : (before + count - 1) % count;
    const int turning = key == VK_LEFT ? kRingRotateLeft : kRingRotateRight;
    float last = HolderTurnDegrees();
    Tap(game, key);
    // With a single entry the expected index equals the old one, yet the turning state must still
    // be entered.
    ASSERT_EQ(g_ringMenuState, turning) << "count " << count;
    // The new index is already set while the holder is still on its way to it.
    EXPECT_EQ(g_ringSelected, expected);
    while (g_ringMenuState == turning) {
        const int64_t start = game.StepsRun();
        last = HolderTurnDegrees();
        game.RunSteps(1);
        if (g_ringMenuState != turning) break;  // the last step is cut short
        // RunSteps(1) may advance more than one step, so the turn is divided by the steps really
        // run. Fold is needed where the angle passes 180: from -178 to 176.6 the plain difference
        // is 354.6, which folds to the true -5.4.
        const float perStep =
            Fold(HolderTurnDegrees() - last) / static_cast<float>(game.StepsRun() - start);
        EXPECT_NEAR(perStep, key == VK_LEFT ? -5.4f : 5.4f, 0.02f) << "count " << count;
    }
    ASSERT_EQ(g_ringMenuState, kRingInput);
    EXPECT_FLOAT_EQ(g_ringAnim, 1.0f);
    // The index grows as the angle falls, so entry 2 of 5 is in front at -144 degrees. The
    // difference is folded before the check because the same direction can also be read as 216.
    const float final = -static_cast<float>(expected) * 360.0f / static_cast<float>(count);
    EXPECT_NEAR(Fold(HolderTurnDegrees() - final), 0.0f, 0.02f) << "count " << count;
}

TEST(RingMenu, OpensWithCWhileIdleAndGrowsBeforeTheCameraWithTheHeldSwordInFront) {
    GameDriver game;
    // The list order decides the hands: sword 3 goes to leftSword and sword 0 to rightSword.
    // Ownership is only a flag for each sword, so the ring's order comes from the sword numbers
    // instead.
    EnterAs(game, 0, MakeRecord({3, 0, 5, 8}, {0}, {1}));
    EXPECT_EQ(g_ringMenuState, kRingOpen);
    game.Press('C');
    ASSERT_TRUE(game.RunUntil([] { return g_gameSubState == kSubRingMenu; }, 500, "the menu"));
    game.Release('C');
    game.RunSteps(1);
    EXPECT_EQ(g_ringEntryCount, 4);
    EXPECT_EQ(g_ringSelected, 1) << "swords in index order: 0, 3, 5, 8; sword 3 is held first";
    EXPECT_EQ(g_ringMarkPos[0], 1);
    EXPECT_EQ(g_ringMarkPos[1], 0) << "sword 0 in the second slot";
    int growing = 0;
    while (g_ringMenuState == kRingGrow) {
        // Adds the steps really run. One step has already passed since the menu appeared, which
        // the tolerance of one below allows for.
        growing += game.RunSteps(1);
    }
    EXPECT_NEAR(growing, 20, 1);
    EXPECT_EQ(g_ringMenuState, kRingInput);
    EXPECT_FLOAT_EQ(g_ringAnim, 1.0f);

    // Measured in the camera's own frame, so x = 0 means centred and z is the distance in front of
    // it.
    const D3DVECTOR holder = PositionIn(g_ringHolderFrame, g_cameraFrame);
    EXPECT_NEAR(holder.z, 1.75f, 1e-4f);
    EXPECT_NEAR(holder.x, 0.0f, 1e-4f);
    // Every entry at radius 4 x 0.15 round the holder; the selected one nearest the camera.
    int nearest = -1;
    // Starts above any real distance, so the first entry examined replaces it.
    float nearestDistance = 1e9f;
    for (int k = 0; k < g_ringEntryCount; ++k) {
        const D3DVECTOR fromHolder = PositionIn(g_ringIconFrames[k], g_ringHolderFrame);
        EXPECT_NEAR(std::hypot(fromHolder.x, fromHolder.z), 0.6f, 1e-4f) << k;
        EXPECT_NEAR(fromHolder.y, 0.0f, 1e-4f);
        const D3DVECTOR fromCamera = PositionIn(g_ringIconFrames[k], g_cameraFrame);
        const float distance = std::hypot(fromCamera.x, fromCamera.y, fromCamera.z);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = k;
        }
    }
    EXPECT_EQ(nearest, 1);
    EXPECT_NEAR(PositionIn(g_ringIconFrames[1], g_cameraFrame).x, 0.0f, 1e-4f)
        << "the selected entry straight before the camera";
    // From the first step of input on, the first slot's star stands over its sword, the second's
    // over sword 0.
    game.RunSteps(1);
    // Sword stars are offset along the z axis of the icon they mark, whereas the magic star stands
    // off along y.
    EXPECT_NEAR(PositionIn(g_ringStarRFrame, g_ringIconFrames[1]).z, 0.75f, 1e-3f);
    EXPECT_NEAR(PositionIn(g_ringStarLFrame, g_ringIconFrames[0]).z, 0.75f, 1e-3f);
    // Menu frames that aren't in use are moved far up in the scene, so a scene height above 50 is
    // the sign that one is parked.
    EXPECT_GT(PositionIn(g_ringStarFrame, g_sceneFrame).y, 50.0f) << "no magic star";
}

TEST(RingMenu, TurnsFivePointFourDegreesAStepToTheEntryTurnedToForEveryCount) {
    GameDriver game;
    EnterAs(game, 0, MakeRecord({0, 1}, {0}, {1}));
    // One place on a ring of 22 is about 16.36 degrees: three whole steps of 5.4 and a rest of
    // about 0.16. Counts like this one prove that the turn ends exactly on the entry and not on a
    // multiple of the step.
    const struct {
        std::initializer_list<int> swords;
        int count;
    } rings[] = {
        {{0}, 1},
        {{0, 1}, 2},
        {{0, 1, 2}, 3},
        {{2, 4, 6, 9, 12}, 5},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 22},
    };
    for (const auto& ring : rings) {
        // Swapped while the ring is closed; the count checked after OpenRing shows that the
        // entries come from the record as it is at opening.
        g_liveRecord = MakeRecord(ring.swords, {0}, {1});
        OpenRing(game);
        ASSERT_EQ(g_ringEntryCount, ring.count) << "sword 21 joins when 0-20 are all owned";
        // The first sword of each list is both the one held in the left hand and entry 0, so the
        // ring opens unturned.
        EXPECT_NEAR(HolderTurnDegrees(), 0.0f, 0.02f);
        // Two turns left and three right cross the wrap backwards at the end: with 5 entries the
        // index goes 1, 2, 1, 0, 4.
        CheckOneTurn(game, VK_LEFT, ring.count);
        CheckOneTurn(game, VK_LEFT, ring.count);
        CheckOneTurn(game, VK_RIGHT, ring.count);
        CheckOneTurn(game, VK_RIGHT, ring.count);
        CheckOneTurn(game, VK_RIGHT, ring.count);
        CloseRing(game);
    }
}

TEST(RingMenu, UpAndDownSwitchOnlyBetweenTheRingsTheCharacterOwns) {
    const struct {
        int character;
        int firstRing;
        int down[3];  // the rings after each press of down
        // These follow on from the last ring of `down`. Character 1 ends its downs on the item
        // ring, so its first up leads to magic.
        int up[3];
    } cases[] = {
        {0, kRingSword, {kRingMagic, kRingItem, kRingSword}, {kRingItem, kRingMagic, kRingSword}},
        {1, kRingMagic, {kRingItem, kRingMagic, kRingItem}, {kRingMagic, kRingItem, kRingMagic}},
        {2, kRingItem, {kRingItem, kRingItem, kRingItem}, {kRingItem, kRingItem, kRingItem}},
        {3, kRingItem, {kRingItem, kRingItem, kRingItem}, {kRingItem, kRingItem, kRingItem}},
    };
    for (const auto& c : cases) {
        // A new game for each character, because EnterAs starts from the title.
        GameDriver game;
        EnterAs(game, c.character, MakeRecord({0, 1}, {0, 1}, {1, 2}));
        OpenRing(game);
        EXPECT_EQ(g_ringCategory, c.firstRing) << "character " << c.character;
        for (int ring : c.down) {
            Tap(game, VK_DOWN);
            // Holds for characters 2 and 3 as well: with one ring only, the menu still shrinks and
            // then comes back with the same ring.
            EXPECT_EQ(g_ringMenuState, kRingShrink);
            WaitForInput(game);
            EXPECT_EQ(g_ringCategory, ring) << "character " << c.character;
        }
        for (int ring : c.up) {
            Tap(game, VK_UP);
            WaitForInput(game);
            EXPECT_EQ(g_ringCategory, ring) << "character " << c.character;
        }
        CloseRing(game);
    }
}

TEST(RingMenu, XAndZEquipSwordsIntoTheTwoSlotsAndSwapTheSwordTheOtherSlotHolds) {
    GameDriver game;
    EnterAs(game, 0, MakeRecord({0, 1, 4}, {0}, {1}));
    OpenRing(game);
    // Entry 2 is sword 4: left once from entry 0 goes to entry 1, twice to entry 2.
    Tap(game, VK_LEFT);
    WaitForInput(game);
    Tap(game, VK_LEFT);
    WaitForInput(game);
    ASSERT_EQ(GetSelectedRingEntry(), 4);
    // Equipping never leaves the input state, so Tap would wait here until its limit ran out. Hold
    // counts as one press.
    Hold(game, 'X');
    EXPECT_EQ(g_liveRecord.leftSword, 4);
    EXPECT_EQ(g_liveRecord.rightSword, 1);
    EXPECT_EQ(g_ringMarkPos[0], 2);
    // The indices cross over: the left sword's hit frame is hitFrames[1] under weapon frame 0, the
    // right sword's is hitFrames[0] under weapon frame 1.
    const D3DVECTOR tip = PositionIn(g_actors[0].hitFrames[1], g_playerWeaponFrame0);
    EXPECT_NEAR(tip.z, -g_swordTable[4].bladeLength, 1e-4f) << "the hit frame at the blade tip";

    // Z on the sword of the first slot: the two swords and their stars change places.
    Hold(game, 'Z');
    // Sword 4 was in the left hand, and one sword can't be in both, so the left hand receives
    // sword 1, which the right hand held.
    EXPECT_EQ(g_liveRecord.rightSword, 4);
    EXPECT_EQ(g_liveRecord.leftSword, 1);
    EXPECT_EQ(g_ringMarkPos[1], 2);
    EXPECT_EQ(g_ringMarkPos[0], 1);
    EXPECT_NEAR(PositionIn(g_actors[0].hitFrames[0], g_playerWeaponFrame1).z,
                -g_swordTable[4].bladeLength, 1e-4f);
    EXPECT_NEAR(PositionIn(g_actors[0].hitFrames[1], g_playerWeaponFrame0).z,
                -g_swordTable[1].bladeLength, 1e-4f);
    EXPECT_EQ(g_ringMenuState, kRingInput) << "equipping keeps the menu open";
    CloseRing(game);
}

TEST(RingMenu, XChoosesTheMagicInFrontAndTheStarFollowsIt) {
    GameDriver game;
    // Magic 0, 3 and 7 become entries 0, 1 and 2, and magic 0 is the chosen one, so the ring opens
    // at entry 0.
    EnterAs(game, 1, MakeRecord({}, {0, 3, 7}, {1}));
    OpenRing(game);
    ASSERT_EQ(g_ringCategory, kRingMagic);
    Tap(game, VK_RIGHT);  // back past entry 0 to the last entry, magic 7
    WaitForInput(game);
    ASSERT_EQ(GetSelectedRingEntry(), 7);
    Hold(game, 'X');
    // The record stores the magic's number, 7, while the mark below stores its place on the ring,
    // 2.
    EXPECT_EQ(g_liveRecord.magicIndex, 7);
    EXPECT_EQ(g_ringMarkPos[0], 2);
    EXPECT_NEAR(PositionIn(g_ringStarFrame, g_ringIconFrames[2]).y, 0.75f, 1e-3f);
    CloseRing(game);
}

TEST(RingMenu, AnItemLeavesTheBagAndClosesTheMenuButTheSaveStoneStaysAndKeepsItOpen) {
    GameDriver game;
    // Bag slots 0 to 3 hold 1, nothing, 2 and 7. The ring shows 1, 2, 7, so entry 1 is the item of
    // bag slot 2.
    EnterAs(game, 0, MakeRecord({0, 1}, {0}, {1, 0, 2, 7}));
    OpenRing(game);
    Tap(game, VK_DOWN);
    WaitForInput(game);
    Tap(game, VK_DOWN);
    WaitForInput(game);
    ASSERT_EQ(g_ringCategory, kRingItem);
    EXPECT_EQ(g_ringEntryCount, 3) << "the empty slot leaves no hole";
    EXPECT_EQ(GetSelectedRingEntry(), 1);
    // Item 1 leaves the menu in its input state, hence Hold here and Tap for item 2 further down,
    // which closes the menu.
    Hold(game, 'X');
    EXPECT_EQ(g_liveRecord.pendingItem, 1);
    EXPECT_EQ(g_liveRecord.items[0], 1) << "the save stone stays in the bag";
    EXPECT_EQ(g_ringMenuState, kRingInput);

    // Reset by hand so that the second use starts with no item pending.
    g_liveRecord.pendingItem = 0;
    Tap(game, VK_LEFT);
    WaitForInput(game);
    ASSERT_EQ(GetSelectedRingEntry(), 2);
    Tap(game, 'X');
    EXPECT_EQ(g_liveRecord.pendingItem, 2);
    EXPECT_EQ(g_liveRecord.items[2], 0) << "bag slot 3, whatever its place on the ring";
    // The used slot is cleared in place and the items behind it don't move up.
    EXPECT_EQ(g_liveRecord.items[3], 7);
    EXPECT_EQ(g_ringMenuState, kRingClose);
    ASSERT_TRUE(game.RunUntil([] { return g_gameSubState == kSubPlay; }, 1000, "play"));
    // The state is back at the value it has before any opening, ready for the next press of C.
    EXPECT_EQ(g_ringMenuState, kRingOpen);
    EXPECT_GT(PositionIn(g_ringHolderFrame, g_sceneFrame).y, 50.0f) << "the holder is parked";
}

TEST(RingMenu, ClosesBackToPlayAndTheWorldGoesOnWhileItIsOpen) {
    GameDriver game;
    EnterAs(game, 0, MakeRecord({0, 1}, {0}, {1}));
    // An enemy blinking after a hit: its countdown runs in every step that is not paused.
    Actor& enemy = g_actors[1];
    IDirect3DRMFrame2* frame = nullptr;
    ASSERT_EQ(g_d3drm->CreateFrame(g_actorParentFrame, &frame), D3DRM_OK);
    enemy.frame = frame;
    frame->SetPosition(g_actors[0].frame, 0, 0, -5);
    // Copies the frame's place into the actor in scene coordinates, so that both agree before the
    // actor is made active.
    frame->GetPosition(g_sceneFrame, &enemy.pos);
    enemy.slot = 1;
    enemy.invulnTimer = 200;
    enemy.active = 1;
    OpenRing(game);
    // Read only now, since the countdown has been running while the ring opened. The 200 it
    // started from leaves enough for the 30 steps below.
    const int timer = enemy.invulnTimer;
    const int steps = game.RunSteps(30);
    EXPECT_EQ(enemy.invulnTimer, timer - steps);
    CloseRing(game);
    EXPECT_EQ(g_gameSubState, kSubPlay);
    EXPECT_EQ(g_ringMenuState, kRingOpen);
    EXPECT_GT(PositionIn(g_ringHolderFrame, g_sceneFrame).y, 50.0f);
    // Play again: the player walks.
    const D3DVECTOR before = g_actors[0].pos;
    game.Press(VK_UP);
    game.RunSteps(10);
    game.Release(VK_UP);
    // Adding the two absolute distances makes the check independent of the direction the player
    // faces.
    EXPECT_GT(std::fabs(g_actors[0].pos.x - before.x) + std::fabs(g_actors[0].pos.z - before.z),
              0.3f);
}

TEST(RingMenu, AnEmptyRingTakesNoTurnAndOnlyCAndUpOrDownAct) {
    const struct {
        int character;
        CharacterRecord record;
        int ring;
        int otherRing;  // after down, with entries
    } cases[] = {
        // Character 1 right after a fresh save file: no magic owned.
        {1, MakeRecord({}, {}, {1, 2}), kRingMagic, kRingItem},
        {0, MakeRecord({}, {0}, {1}), kRingSword, kRingMagic},
    };
    for (const auto& c : cases) {
        GameDriver game;
        EnterAs(game, c.character, c.record);
        OpenRing(game);
        ASSERT_EQ(g_ringCategory, c.ring);
        ASSERT_EQ(g_ringEntryCount, 0);
        // An empty ring also answers 0, the number of a real sword or magic, so the entry count
        // has to be looked at to tell them apart.
        EXPECT_EQ(GetSelectedRingEntry(), 0);
        // The casts give the list a single element type; the VK_ constants are int and the letters
        // are char.
        for (BYTE key : {BYTE(VK_LEFT), BYTE(VK_RIGHT), BYTE('X'), BYTE('Z')}) {
            Hold(game, key, 3);
            EXPECT_EQ(g_ringMenuState, kRingInput) << "key " << int(key);
            EXPECT_EQ(g_ringSelected, 0);
            EXPECT_EQ(g_liveRecord.magicIndex, c.record.magicIndex);
            EXPECT_EQ(g_liveRecord.leftSword, c.record.leftSword);
            // Spacing entries by 360 degrees over a count of 0 gives no finite angle, so the
            // holder's turn is checked to be still a number.
            EXPECT_FALSE(std::isnan(HolderTurnDegrees()));
        }
        for (IDirect3DRMFrame* star : {g_ringStarFrame, g_ringStarRFrame, g_ringStarLFrame})
            EXPECT_GT(PositionIn(star, g_sceneFrame).y, 50.0f) << "nothing to mark";
        Tap(game, VK_DOWN);
        WaitForInput(game);
        EXPECT_EQ(g_ringCategory, c.otherRing);
        EXPECT_GT(g_ringEntryCount, 0);
        // Going back to the ring without entries must work too; being empty doesn't make the menu
        // skip it.
        Tap(game, VK_UP);
        WaitForInput(game);
        EXPECT_EQ(g_ringCategory, c.ring);
        EXPECT_EQ(g_ringEntryCount, 0);
        CloseRing(game);
    }
}

}  // namespace
