#pragma once
// A story run brought into play the way a player gets there fastest: X held from the title
// confirms the story in the menu, skips the opening event to its fade-out and confirms the first
// character in the select; play then begins in room 1.
#include "engine/winmain.h"
#include "field/field_scene.h"
#include "support/game_driver.h"

namespace testenv {

inline bool PlayIntoField(GameDriver& game, uint32_t limitMs = 120000) {
    game.Press('X');
    const bool field =
        game.RunUntil([] { return g_sceneIndex == kSceneField; }, limitMs, "the field");
    game.Release('X');
    return field &&
           game.RunUntil([] { return g_sceneIndex == kSceneField && g_gameSubState == kSubPlay; },
                         10000, "play");
}

}  // namespace testenv
