#pragma once
// The ring menu played through the real program: entering as a character with a chosen record,
// opening the menu and reading how the holder is turned.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "actors/actor.h"
#include "actors/enemy_spawning.h"
#include "engine/scene_functions.h"
#include "engine/scene_root.h"
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "field/game_objects.h"
#include "field/ring_menu.h"
#include "field/room_entry.h"
#include "run/run_state.h"
#include "support/game_driver.h"
#include "support/story_start.h"
#include "win32/win32.h"

namespace ringplay {

// A record that owns `swords` (holding the first two), `magic` (the first chosen) and `items`
// in bag order.
inline CharacterRecord MakeRecord(std::initializer_list<int> swords,
                                  std::initializer_list<int> magic,
                                  std::initializer_list<int> items) {
    CharacterRecord record{};
    record.marker = 6;
    for (int sword : swords)
        record.swordOwned[sword] = 1;
    if (swords.size() > 0) record.leftSword = *swords.begin();
    if (swords.size() > 1) record.rightSword = *(swords.begin() + 1);
    for (int m : magic)
        record.magicOwned[m] = 1;
    if (magic.size() > 0) record.magicIndex = *magic.begin();
    int slot = 0;
    for (int code : items)
        record.items[slot++] = code;
    return record;
}

// Enters the field with `character` and `record` as the character select leaves it: the story is
// started through the title, room 1's enemies are taken away (the menu is tested alone), the
// character is rebuilt, placed at the entrance and the field fades in.
inline void EnterAs(testenv::GameDriver& game, int character, const CharacterRecord& record) {
    ASSERT_TRUE(testenv::PlayIntoField(game));
    for (int slot = 1; slot <= 3; ++slot)
        ReleaseActor(slot);
    g_liveRecord = record;
    g_playerCharacter = character;
    CreatePlayerCharacter();
    LoadSkillModels();
    PlacePlayerAtEntrance();
    g_sceneIndex = kSceneField;
    g_gameSubState = kSubFadeIn;
    g_nextTickTime = timeGetTime();
    ASSERT_TRUE(game.RunUntil([] { return g_gameSubState == kSubPlay; }, 3000, "play"));
}

// Presses C until the menu has opened to its input state, then lets go.
inline void OpenRing(testenv::GameDriver& game) {
    game.Press('C');
    ASSERT_TRUE(game.RunUntil([] { return g_gameSubState == kSubRingMenu; }, 500, "the menu"));
    game.Release('C');
    ASSERT_TRUE(game.RunUntil([] { return g_ringMenuState == kRingInput; }, 1000, "open ring"));
}

inline void CloseRing(testenv::GameDriver& game) {
    game.Press('C');
    ASSERT_TRUE(game.RunUntil([] { return g_ringMenuState == kRingClose; }, 500, "closing"));
    game.Release('C');
    ASSERT_TRUE(game.RunUntil([] { return g_gameSubState == kSubPlay; }, 1000, "play again"));
}

// Holds `key` until the menu leaves its input state, and lets go.
inline void Tap(testenv::GameDriver& game, BYTE key) {
    game.Press(key);
    game.RunUntil([] { return g_ringMenuState != kRingInput || g_gameSubState != kSubRingMenu; },
                  500, "the menu acting on the key");
    game.Release(key);
}

// Holds `key` for `steps` steps: one new press.
inline void Hold(testenv::GameDriver& game, BYTE key, int steps = 2) {
    game.Press(key);
    game.RunSteps(steps);
    game.Release(key);
    game.RunSteps(1);
}

inline void WaitForInput(testenv::GameDriver& game) {
    ASSERT_TRUE(game.RunUntil([] { return g_ringMenuState == kRingInput; }, 2000, "input"));
}

inline float Dot(const D3DVECTOR& a, const D3DVECTOR& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The holder's turn about its y axis, in degrees (-180, 180], from the direction that faces the
// player from the camera's side.
inline float HolderTurnDegrees() {
    IDirect3DRMFrame* player = g_actors[0].frame;
    D3DVECTOR camera{};
    g_cameraFrame->GetPosition(player, &camera);
    const float length = std::sqrt(camera.x * camera.x + camera.z * camera.z);
    const D3DVECTOR z = {-camera.x / length, 0, -camera.z / length};
    const D3DVECTOR x = {z.z, 0, -z.x};  // y x z, left-handed
    D3DVECTOR direction{}, up{};
    g_ringHolderFrame->GetOrientation(player, &direction, &up);
    return std::atan2(Dot(direction, x), Dot(direction, z)) * 180.0f / 3.14159265f;
}

// `degrees` folded into (-180, 180].
inline float Fold(float degrees) {
    while (degrees > 180.0f)
        degrees -= 360.0f;
    while (degrees <= -180.0f)
        degrees += 360.0f;
    return degrees;
}

}  // namespace ringplay
