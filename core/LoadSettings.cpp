// LoadSettings.cpp: start-up reading of aok.ini.
#include "LoadSettings.h"

#include "SettingsLocation.h"

#include <windows.h>

std::string ProgramFolderOfThisProcess()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);  // truncated: a long path, try again with more room
    }
    const size_t cut = path.find_last_of("\\:");
    path.resize(cut == std::string::npos ? 0 : cut + 1);
    return path;
}

std::string StoredGameFolderText(const std::string& programFolder)
{
    return ReadStoredGameFolder(SettingsLocationFor(programFolder));
}

// A switch killed part-way is undone before the player sees the window.
void LoadSettings(AppState& state)
{
    state.ProgramFolder = ProgramFolderOfThisProcess();
    state.Game = OpenGameFolder(StoredGameFolderText(state.ProgramFolder));
}
