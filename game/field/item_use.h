#pragma once
// Item use: the effect of the item the player chose in the ring menu.

enum ItemCode : int {
    kItemDia = 1,  // the save stone, kept in the bag
    kItemLeaf = 2,
    kItemLeaf2 = 3,
    kItemCrystal = 4,
    kItemNomi = 5,
    kItemSe = 6,
    kItemBook = 7,
    kItemBook2 = 8,
    kItemSword1 = 9,
    kItemSpear = 10,
    kItemDiaryR = 11,
    kItemDiaryG = 12,
    kItemDiaryB = 13,
};

// Carries out the pending item of the live record once and clears the request.
void ApplyItemEffect();
