// KeptCopyRestore.h: puts back the player's own game files that switches kept as .bak,
// all together or not at all, as a switch does.
#pragma once
#include "AppState.h"
#include "MainView.h"

#include <string>

// What a restore says when no game file needs its kept copy back.
inline constexpr char kNothingToRestoreText[] = "No hay archivos originales que restaurar";

// True when the game folder holds a kept copy of a game file that switches keep copies of.
// Never throws.
bool HasKeptCopy(const AppState& state);

// For each game file with kept copies whose newest one (core/FileCopies.h) holds other bytes
// than the file in place, that copy takes its place, byte for byte and with its attributes,
// in one all-or-nothing step with the switch's journal; older copies stay. A file in place
// that is none of ours and has no kept copy yet is kept as a new .bak first. Confirms with
// the names restored and returns true; shows kNothingToRestoreText and returns false when no
// file needs anything. Throws as SwitchGameFiles (core/GameFileSwitch.h) does, and
// Exception(kNoGameText) when the stored folder holds no game.
bool RestoreKeptCopies(const AppState& state, MainView& view);
