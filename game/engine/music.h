#pragma once
// DirectMusic and the music.

bool InitDirectMusic();
