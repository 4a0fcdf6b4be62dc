// KeptCopyRestore.h: puts back the player's own game files that switches kept as .bak,
// all together or not at all, as a switch does.
#pragma once
#include "AppState.h"
#include "SwitchLock.h"

#include <string>
#include <vector>

// What a restore says when no game file needs its kept copy back.
inline constexpr char kNothingToRestoreText[] = "No hay archivos originales que restaurar";

// What a restore says of the game files it put back: "Restaurados: Empires2.exe, age.dll".
std::string RestoredText(const std::vector<std::string>& names);

// True when the game folder holds a kept copy of a game file that switches keep copies of.
// Never throws.
bool HasKeptCopy(const AppState& state);

// For each game file with kept copies whose newest one (core/FileCopies.h) holds other bytes
// than the file in place, that copy takes its place, byte for byte and with its attributes,
// in one all-or-nothing step with the switch's journal; older copies stay. A file in place
// that is none of ours and has no kept copy yet is kept as a new .bak first. Returns the
// names of the game files restored ("Empires2.exe"), none when no file needed anything.
// Throws as SwitchGameFiles (core/GameFileSwitch.h) does, and Exception(kNoGameText) when
// the stored folder holds no game. whileWaiting: as SwitchGameFiles takes it.
std::vector<std::string> RestoreKeptCopies(const AppState& state, const WaitingFunction& whileWaiting = {});
