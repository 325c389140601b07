#pragma once
// DirectMusic and the music: Standard MIDI files in segments, played by number.
#include "dmusic/dmusic.h"

extern IDirectMusicPerformance2* g_musicPerformance;
extern IDirectMusicComposer* g_musicComposer;
extern IDirectMusicLoader* g_musicLoader;
// Indexed by MusicId; slots 0-26 are loaded, 27-34 stay empty.
extern IDirectMusicSegment2* g_musicSegments[35];

// COM start-up and the performance (on g_directSound), the composer and the loader.
bool InitDirectMusic();
// Loads one MIDI file into `segment` and downloads its instruments.
bool LoadMidiSegment(IDirectMusicSegment2** segment, const char* path);
// Starts piece `id` at once, replacing what plays; it plays `repeats` + 1 times.
void PlayMusic(int id, unsigned repeats);
// Switches to piece `id` at the next measure boundary of what plays.
void PlayMusicWithTransition(int id, unsigned repeats);
void StopMusic(int id);
void ShutdownDirectMusic();
