// FolderChoice.cpp: where the folder dialog opens, and storing the folder chosen there.
#include "FolderChoice.h"

#include "GameFolder.h"
#include "InstallerRecord.h"
#include "SettingsLocation.h"
#include "win32/Paths.h"

#include <windows.h>

std::string FolderToBrowseFrom(AppState& state)
{
    // The dialog may only preselect a folder that still exists.
    if (!FolderExists(state.ChosenFolder))
        state.ChosenFolder.clear();
    // Nothing chosen yet in this run: the dialog opens on the stored game folder, or for a
    // newcomer where the game's installer put the game. That is only where it opens: a
    // cancel still means nothing chosen.
    if (!state.ChosenFolder.empty())
        return state.ChosenFolder;
    return state.Game.HoldsGame() ? WithoutSeparator(state.Game.Text()) : GameFolderFromInstaller();
}

bool UseChosenFolder(AppState& state, const std::string& folder)
{
    state.ChosenFolder = folder;
    const GameFolder chosen = GameFolder::FromDirectory(state.ChosenFolder);
    if (!chosen.HoldsGame())
        return false;
    state.Game = OpenGameFolder(StoreGameFolder(SettingsLocationFor(state.ProgramFolder), chosen.Text()));
    return true;
}
