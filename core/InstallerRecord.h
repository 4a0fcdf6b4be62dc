// InstallerRecord.h: where the game's own installer says it put the game.
#pragma once
#include <string>

// The game folder recorded under HKLM\Software\Microsoft\Microsoft Games\Age of Empires\2.0
// (value InstallationDirectory, else the folder of "EXE Path"), without a trailing separator,
// when that folder holds empires2.exe; "" otherwise.
std::string GameFolderFromInstaller();
