// LoadSettings.h: the start-up sequence that fills AppState from aok.ini.
#pragma once
#include "AppState.h"

#include <string>

// The folder of the running executable, with its trailing backslash.
std::string ProgramFolderOfThisProcess();

// The game folder stored in the aok.ini of the program in programFolder (beside it, or in the
// profile: core/SettingsLocation.h), as stored; "" when none is or the file cannot be read.
std::string StoredGameFolderText(const std::string& programFolder);

// Reads the stored game folder and opens it as every command does (core/GameFolder.h).
// Never fails on a missing or unreadable settings file.
void LoadSettings(AppState& state);
