// LoadSettings.h: the start-up sequence that fills AppState from aok.ini.
#pragma once
#include "AppState.h"
#include "MainView.h"

#include <string>

// The folder of the running executable, with its trailing backslash.
std::string ProgramFolderOfThisProcess();

// Reads the stored game folder, shows it, derives the game file paths and makes those
// files writable. Never fails on a missing or unreadable settings file.
void LoadSettings(AppState& state, MainView& view);
