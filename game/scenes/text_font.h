#pragma once
// The game's one font and the event lines.

bool CreateTextFont();
