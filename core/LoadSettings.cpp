// LoadSettings.cpp: start-up reading of aok.ini.
#include "LoadSettings.h"

#include "GameFiles.h"
#include "SettingsFile.h"
#include "SwitchRecovery.h"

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

void OpenGameFolder(AppState& state, const std::string& gameFolder)
{
    DeriveGameFiles(state, gameFolder);
    // A switch killed part-way is undone before the player sees the window.
    TryFinishInterruptedSwitch(GameFilesOf(state));
    ReleaseReadOnly(state);
}

void LoadSettings(AppState& state)
{
    state.ProgramFolder = ProgramFolderOfThisProcess();
    state.StoredGamePath =
        SettingsFile(state.ProgramFolder + kSettingsFileName).Read(kSettingsSection, kSettingsKey, "");
    OpenGameFolder(state, state.StoredGamePath);
}
