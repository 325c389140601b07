#pragma once
// DirectSound and the sound effects: one buffer per wave, restarted from its start when played.
#include "dsound/dsound.h"
#include "win32/win32_types.h"

extern LPDIRECTSOUND g_directSound;
extern LPDIRECTSOUNDBUFFER g_primarySoundBuffer;
// Indexed by WaveId; slots 0-24 are loaded, an empty slot is null.
extern LPDIRECTSOUNDBUFFER g_waveBuffers[30];
// Set when a wave buffer could not be created or locked: the common shutdown has run and the
// sound objects must not be touched again.
extern bool g_waveBufferFailed;

bool InitDirectSound(HWND window);
// Loads one RIFF WAVE file into a new secondary buffer stored in `buffer`.
bool LoadWaveFile(const char* path, LPDIRECTSOUNDBUFFER* buffer);
// Restarts wave `id` from its start (only when the option sound is 1).
void PlayWave(int id);
void ShutdownDirectSound();
