// KeptCopyRestore.h: puts back the player's own game files that switches kept as .bak,
// all together or not at all, as a switch does.
#pragma once
#include "GameFolder.h"
#include "SwitchLock.h"

#include <string>
#include <vector>

// True when the game folder holds a kept copy of a game file that switches keep copies of.
// Never throws.
bool HasKeptCopy(const GameFolder& folder);

// For each game file with kept copies whose newest one (core/FileCopies.h) holds other bytes
// than the file in place, that copy takes its place, byte for byte and with its attributes,
// in one all-or-nothing step with the switch's journal; older copies stay. A file in place
// that is none of ours and has no kept copy yet is kept as a new .bak first. Returns the
// names of the game files restored ("Empires2.exe"), none when no file needed anything.
// Throws as SwitchGameFiles (core/GameFileSwitch.h) does, and ENoGame when the folder holds
// no game. As a command of its own it opens its hold, waiting meanwhile as whileWaiting
// says; the second form works within a command that holds the folder already.
std::vector<std::string> RestoreKeptCopies(const GameFolder& folder, const WaitingFunction& whileWaiting = {});
std::vector<std::string> RestoreKeptCopies(const GameFolder& folder, const GameFolderHold& hold);
