// AppState.h: the folders and game file paths every command works on during one run.
#pragma once
#include <string>

struct AppState {
    std::string ProgramFolder;   // folder of the running executable, ends in a backslash
    std::string StoredGamePath;  // game folder, as read back from aok.ini or given on the command line
    std::string GameExePath;     // StoredGamePath + "Empires2.exe"
    std::string MarkerPath;      // StoredGamePath + "on.ini"
    std::string AddonPath;       // StoredGamePath + "age.dll"
    std::string ChosenFolder;    // folder last returned by the folder dialog, no trailing separator
};
