// GameFolder.h: the "Cambiar" command, which points the program at the game's folder.
#pragma once
#include "AppState.h"

#include <optional>
#include <string>

// What "Cambiar" says of a folder without the game; a folder given on the command line is
// refused with the same words.
inline constexpr char kNoGameText[] = "El directorio seleccionado no contiene Age of Empires, seleccione otro";

// True when the folder (with or without its trailing backslash) holds the game's
// executable, as "Cambiar" requires of the folder it stores.
bool HoldsGame(const std::string& folder);

// True when the stored game folder (StoredGamePath, ending in its separator) holds the game;
// false for none stored.
bool HoldsStoredGame(const AppState& state);

// "Cambiar" in two steps around the folder dialog. First, the folder the dialog opens on:
// the one chosen before in this run while it still exists (one that is gone is forgotten),
// else the stored game folder, else where the game's installer put the game.
std::string FolderToBrowseFrom(AppState& state);

// Then the player's answer (nothing: cancelled) becomes the chosen folder; a cancel keeps the
// earlier choice of this run. When the chosen folder holds the game it is stored in aok.ini,
// read back into StoredGamePath and prepared as the start prepares it, and the result is
// true. Throws EIniFileException when aok.ini cannot be written; the stored folder stays.
bool UseChosenFolder(AppState& state, const std::optional<std::string>& answer);
