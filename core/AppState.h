// AppState.h: the folders every command works on during one run.
#pragma once
#include "GameFolder.h"

#include <string>

struct AppState {
    std::string ProgramFolder;  // folder of the running executable, ends in a backslash; aok.ini lies there, or in the profile
    GameFolder Game;            // as read back from aok.ini, or given on the command line
    std::string ChosenFolder;   // folder last returned by the folder dialog, no trailing separator
};
