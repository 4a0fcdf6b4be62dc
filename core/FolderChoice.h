// FolderChoice.h: the "Cambiar" command, which points the program at the game's folder.
#pragma once
#include "AppState.h"

#include <string>

// "Cambiar" in two steps around the folder dialog. First, the folder the dialog opens on:
// the one chosen before in this run while it still exists (one that is gone is forgotten),
// else the stored game folder, else where the game's installer put the game.
std::string FolderToBrowseFrom(AppState& state);

// Then the folder the player chose (a cancel is no choice: the window changes nothing for it)
// becomes the chosen folder. When it holds the game it is stored in aok.ini with its
// separator (beside the program, or in the profile: core/SettingsLocation.h), read back and
// opened as the start opens it (core/GameFolder.h), and the result is true. Throws
// EIniFileException when aok.ini cannot be written; the stored folder stays.
bool UseChosenFolder(AppState& state, const std::string& folder);
