// Pickups collected through the real field step, a full bag, the collect animation that holds
// the exits, and the effect of every item code on the player's record and actors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "actors/sword_table.h"
#include "effects/effect_pool.h"
#include "field/item_use.h"
#include "run/run_state.h"
#include "support/story_start.h"
#include "world_play.h"

namespace {

using namespace world;
using testenv::GameDriver;

class Pickups : public ::testing::Test {
protected:
    void SetUp() override {
        game_ = std::make_unique<GameDriver>();
        ASSERT_TRUE(testenv::PlayIntoField(*game_));
        // Room 26 places no pickups and the player stands still at its centre.
        StandAt(CellOf(26), {0, 0, 0}, {0, 0, 1});
    }
    std::unique_ptr<GameDriver> game_;
};

TEST_F(Pickups, ASwordAMagicAndAnItemLandInTheRecordAndTheRoomsFlags) {
    struct Case {
        int kind, index;
        int32_t* owned;
    };
    g_liveRecord.items[0] = kItemDia;
    g_liveRecord.items[1] = kItemLeaf;
    const Case cases[] = {{kPickupSword, 2, &g_liveRecord.swordOwned[2]},
                          {kPickupMagic, 1, &g_liveRecord.magicOwned[1]},
                          {kPickupItem, 3, &g_liveRecord.items[2]}};
    for (int pickup = 0; pickup < 3; ++pickup) {
        const Case& c = cases[pickup];
        SCOPED_TRACE(c.kind);
        const int slot = pickup % 2;
        g_roomRecords[26].pickupTaken[slot] = 0;
        PlacePickup(slot, c.kind, c.index, 0.5f, 0, 0);
        D3DVECTOR at = {};
        g_pickupFrames[slot]->GetPosition(g_sceneFrame, &at);
        const float raise = c.kind == kPickupSword ? 2 * g_swordTable[c.index].bladeLength : 0;
        EXPECT_NEAR(at.y, raise, 1e-4f) << "a sword stands on its point";
        game_->RunSteps(1);
        EXPECT_EQ(g_pickupTaken[slot], 1);
        EXPECT_EQ(g_roomRecords[26].pickupTaken[slot], 1);
        EXPECT_EQ(*c.owned, c.kind == kPickupItem ? c.index + 1 : 1);
        // During the rise the exits stay closed.
        g_actors[0].pos.x = 15.5f;
        CheckRoomExit();
        EXPECT_EQ(g_gameSubState, kSubPlay);
        g_actors[0].pos.x = 0;
        g_actors[0].frame->SetPosition(g_sceneFrame, 0, 0, 0);
        game_->RunUntil([slot] { return g_pickupTaken[slot] == 0; }, 3000, "the end of the rise");
        g_pickupFrames[slot]->GetPosition(g_sceneFrame, &at);
        EXPECT_FLOAT_EQ(at.y, 100.0f) << "parked";
        EXPECT_EQ(g_pickupKind[slot], c.kind) << "the kind stays until the next room";
    }
    EXPECT_EQ(g_liveRecord.items[0], kItemDia);
    EXPECT_EQ(g_liveRecord.items[1], kItemLeaf);
}

TEST_F(Pickups, AFullBagLeavesTheItemOnTheFloor) {
    for (int32_t& item : g_liveRecord.items)
        item = kItemLeaf;
    PlacePickup(0, kPickupItem, 6, 0.3f, 0, 0);
    game_->RunSteps(10);
    EXPECT_EQ(g_pickupTaken[0], 0);
    EXPECT_EQ(g_roomRecords[26].pickupTaken[0], 0);
    EXPECT_TRUE(std::all_of(std::begin(g_liveRecord.items), std::end(g_liveRecord.items),
                            [](int32_t item) { return item == kItemLeaf; }));
    g_liveRecord.items[5] = 0;
    game_->RunSteps(2);
    EXPECT_EQ(g_liveRecord.items[5], 7) << "taken as soon as a slot is free";
}

TEST_F(Pickups, AnIndexOutsideItsModelTablePlacesNothing) {
    PlacePickup(0, kPickupSword, 22, 0, 0, 0);
    PlacePickup(1, kPickupItem, 13, 0, 0, 0);
    PlacePickup(2, kPickupItem, 1, 0, 0, 0);
    PlacePickup(0, 4, 0, 0, 0, 0);
    EXPECT_EQ(g_pickupKind[0], kPickupNone);
    EXPECT_EQ(g_pickupKind[1], kPickupNone);
}

int EffectsOfKind(int kind) {
    int count = 0;
    for (int slot = kStageEffectSlots; slot < kEffectSlotCount; ++slot)
        if (g_effects[slot].kind == kind) count += 1;
    return count;
}

struct ItemCase {
    int code;
    int hpBefore;
    int hpAfter;
    int effectKind;
    int effects;
};

TEST_F(Pickups, EachItemCodeHasItsEffectOnTheRecordAndThePlayer) {
    const ItemCase cases[] = {
        {kItemLeaf, 90, 100, kEffectRise, 1},
        {kItemLeaf, 50, 80, kEffectRise, 1},
        {kItemLeaf2, 40, 90, kEffectRise, 2},
        {kItemCrystal, 10, 100, kEffectRise, 6},
        {kItemNomi, 40, 40, kEffectRise, 0},
        {kItemSe, 40, 40, kEffectRise, 0},
        {kItemBook, 40, 40, kEffectIceCrystals, 5},
        {kItemBook2, 40, 40, kEffectLightning, 20},
        {kItemSword1, 40, 40, kEffectRise, 0},
        {kItemSpear, 40, 40, kEffectRise, 0},
        {0, 40, 40, kEffectRise, 0},
        {14, 40, 40, kEffectRise, 0},
    };
    Actor& player = g_actors[0];
    for (const ItemCase& c : cases) {
        SCOPED_TRACE("item " + std::to_string(c.code));
        for (int slot = kStageEffectSlots; slot < kEffectSlotCount; ++slot)
            ReleaseEffect(slot);
        player.maxHp = 100;
        player.hp = c.hpBefore;
        g_liveRecord.pendingItem = c.code;
        ApplyItemEffect();
        EXPECT_EQ(player.hp, c.hpAfter);
        EXPECT_EQ(EffectsOfKind(c.effectKind), c.effects);
        EXPECT_EQ(g_liveRecord.pendingItem, 0);
        EXPECT_EQ(player.action, kActIdle);
    }
}

TEST_F(Pickups, TheDiariesFillEmptyOrHurtAndTheSaveStoneSavesAndStays) {
    const int32_t bag[8] = {kItemDia, kItemLeaf, 0, kItemBook, 0, 0, kItemSpear, 0};
    std::copy(std::begin(bag), std::end(bag), g_liveRecord.items);
    g_liveRecord.pendingItem = kItemDiaryR;
    ApplyItemEffect();
    EXPECT_EQ(g_liveRecord.items[0], kItemDia);
    for (int slot = 1; slot < 8; ++slot)
        EXPECT_EQ(g_liveRecord.items[slot], kItemCrystal) << slot;
    g_liveRecord.pendingItem = kItemDiaryG;
    ApplyItemEffect();
    EXPECT_EQ(g_liveRecord.items[0], kItemDia);
    for (int slot = 1; slot < 8; ++slot)
        EXPECT_EQ(g_liveRecord.items[slot], 0) << slot;

    Actor& player = g_actors[0];
    player.hp = 3;
    g_liveRecord.pendingItem = kItemDiaryB;
    ApplyItemEffect();
    EXPECT_EQ(player.hp, 1);
    EXPECT_EQ(player.action, kActKnockdown);
    EXPECT_FLOAT_EQ(player.animTime, 32.0f);
    EXPECT_FLOAT_EQ(g_viewField, 0.7f);
    EXPECT_EQ(EffectsOfKind(kEffectBurst), 1);
    game_->RunUntil([] { return g_actors[0].action == kActIdle; }, 10000, "getting up");
    EXPECT_EQ(player.hp, 1) << "it does not kill";

    g_selectedCombo = 2;
    g_liveRecord.comboSlot = 0;
    g_liveRecord.pendingItem = kItemDia;
    ApplyItemEffect();
    const CharacterRecord& saved = g_characterRecords[g_playerCharacter];
    EXPECT_EQ(saved.pendingItem, 0) << "saved without the request";
    EXPECT_EQ(saved.comboSlot, 2);
    EXPECT_EQ(saved.items[0], kItemDia);
    EXPECT_EQ(g_liveRecord.items[0], kItemDia) << "the save stone stays in the bag";
}

// The steps from taking the sword on the floor of slot 0 until it is parked again, at most
// `limit`: the whole rise, or as far as it gets.
int64_t RiseSteps(GameDriver& game, int limit) {
    g_roomRecords[26].pickupTaken[0] = 0;
    PlacePickup(0, kPickupSword, 2, 0.5f, 0, 0);
    game.RunUntil([] { return g_pickupTaken[0] == 1; }, 1000, "the sword taken");
    const int64_t taken = game.StepsRun();
    while (g_pickupTaken[0] == 1 && game.StepsRun() - taken < limit)
        game.RunSteps(1);
    return game.StepsRun() - taken;
}

TEST(PickupsInARow, ARunEndedDuringARiseLeavesTheNextRunTheWholeRise) {
    int64_t wholeRise = 0;
    {
        GameDriver game;
        ASSERT_TRUE(testenv::PlayIntoField(game));
        StandAt(CellOf(26), {0, 0, 0}, {0, 0, 1});
        wholeRise = RiseSteps(game, 1000);
        ASSERT_GT(wholeRise, 40);
        RiseSteps(game, 30);
        ASSERT_EQ(g_pickupTaken[0], 1) << "the game ends in the middle of a rise";
        EXPECT_EQ(game.Quit(), 0);
    }
    GameDriver game;
    ASSERT_TRUE(testenv::PlayIntoField(game));
    StandAt(CellOf(26), {0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(RiseSteps(game, 1000), wholeRise);
}

}  // namespace
