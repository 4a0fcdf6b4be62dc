// GameFolder.cpp: choose, check, store and prepare the game folder.
#include "GameFolder.h"

#include "GameFiles.h"
#include "SettingsFile.h"

#include <windows.h>

namespace {

bool IsExistingFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool HoldsGame(const std::string& folder)
{
    return FileExists(folder + "\\empires2.exe");
}

}  // namespace

void ChooseGameFolder(AppState& state, MainView& view)
{
    // The dialog may only preselect a folder that still exists.
    if (!IsExistingFolder(state.ChosenFolder))
        state.ChosenFolder.clear();
    view.BrowseForFolder("Seleccionar directorio AOK", state.ChosenFolder);

    if (HoldsGame(state.ChosenFolder)) {
        SettingsFile settings(state.ProgramFolder + kSettingsFileName);
        settings.Write(kSettingsSection, kSettingsKey, state.ChosenFolder + "\\");
        state.StoredGamePath = settings.Read(kSettingsSection, kSettingsKey, "");
        view.ShowGamePath(state.StoredGamePath);
        DeriveGameFiles(state, state.StoredGamePath);
        ReleaseReadOnly(state);
    }

    view.ShowInfo(HoldsGame(state.ChosenFolder)
                      ? "Ruta actualizada"
                      : kNoGameInFolderText);
}
