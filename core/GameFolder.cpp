// GameFolder.cpp: choose, check, store and prepare the game folder.
#include "GameFolder.h"

#include "GameFiles.h"
#include "InstallerRecord.h"
#include "SettingsFile.h"

#include <windows.h>

namespace {

bool IsExistingFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string WithoutTrailingSeparator(std::string folder)
{
    if (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

}  // namespace

bool HoldsStoredGame(const AppState& state)
{
    return !state.StoredGamePath.empty() && FileExists(state.StoredGamePath + "empires2.exe");
}

bool HoldsGame(const std::string& folder)
{
    if (folder.empty())
        return false;  // no folder at all, not the root of the current drive
    const bool hasSeparator = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
    return FileExists(folder + (hasSeparator ? "" : "\\") + "empires2.exe");
}

std::string FolderToBrowseFrom(AppState& state)
{
    // The dialog may only preselect a folder that still exists.
    if (!IsExistingFolder(state.ChosenFolder))
        state.ChosenFolder.clear();
    // Nothing chosen yet in this run: the dialog opens on the stored game folder, or for a
    // newcomer where the game's installer put the game. That is only where it opens: a
    // cancel still means nothing chosen.
    if (!state.ChosenFolder.empty())
        return state.ChosenFolder;
    return HoldsStoredGame(state) ? WithoutTrailingSeparator(state.StoredGamePath) : GameFolderFromInstaller();
}

bool UseChosenFolder(AppState& state, const std::optional<std::string>& answer)
{
    if (answer)
        state.ChosenFolder = *answer;
    if (!HoldsGame(state.ChosenFolder))
        return false;
    SettingsFile settings(state.ProgramFolder + kSettingsFileName);
    settings.Write(kSettingsSection, kSettingsKey, state.ChosenFolder + "\\");
    state.StoredGamePath = settings.Read(kSettingsSection, kSettingsKey, "");
    DeriveGameFiles(state, state.StoredGamePath);
    ReleaseReadOnly(state);
    return true;
}
