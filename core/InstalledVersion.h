// InstalledVersion.h: which version a game folder holds, read from the files the game loads.
#pragma once
#include "GameFolder.h"
#include "VersionNames.h"

#include <string>

enum class InstalledVersion {
    NoGame,   // no folder, or no Empires2.exe in it
    V20,
    V20A,
    V20B,
    Unknown,  // files of no version: a foreign executable, a marker without the add-on, ...
};

// The installed version that a switch to version leaves.
InstalledVersion InstalledVersionOf(GameVersion version);

// Reads the folder's game files. The on.ini counted is the one the game sees: a copy in the
// player's VirtualStore shadows the real one. Never throws; a file that cannot be read
// matches no version.
InstalledVersion ReadInstalledVersion(const GameFolder& folder);
