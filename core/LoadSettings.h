// LoadSettings.h: the start-up sequence that fills AppState from aok.ini.
#pragma once
#include "AppState.h"

#include <string>

// The folder of the running executable, with its trailing backslash.
std::string ProgramFolderOfThisProcess();

// Points the state at a game folder as the program does when it starts: derives the game
// file paths, finishes a switch that a killed run left there, and makes the files writable.
void OpenGameFolder(AppState& state, const std::string& gameFolder);

// Reads the stored game folder into StoredGamePath and opens it (above). Never fails on a
// missing or unreadable settings file.
void LoadSettings(AppState& state);
