// GameFolder.h: the "Cambiar" command, which points the program at the game's folder.
#pragma once
#include "AppState.h"
#include "MainView.h"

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

void ChooseGameFolder(AppState& state, MainView& view);
