#pragma once
// The character select.

// The playable character in play (PlayableCharacter).
extern int g_playerCharacter;
// The hit points each playable character keeps while another one is played.
extern int g_savedHp[4];
