#pragma once
// The game's globals as the program started. The bytes of the program's writable segments are
// kept before any initialiser of the program runs; the game's globals are the data symbols of
// the game's libraries (read with nm), found in the program by their names. Every one of them is
// constant-initialised, so its program-start bytes are its program-start value.
#include <optional>
#include <string>
#include <vector>

namespace testenv {

// Puts every global of the game back at its program-start value. Empty on success, else why it
// could not: the symbols could not be read, or a global of the game has a constructor (its bytes
// then are not its value: that global needs a reset of its own).
std::string RestoreGameGlobals();

// The game's globals whose bytes differ from their program-start values, by name; no value when
// the symbols cannot be read.
std::optional<std::vector<std::string>> GameGlobalsChangedSinceStart();

}  // namespace testenv
