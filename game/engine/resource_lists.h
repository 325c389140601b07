#pragma once
// The numbered lists of waves, MIDI files, textures and pictures.

bool LoadWaves();
bool LoadMidis();
