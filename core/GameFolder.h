// GameFolder.h: the "Cambiar" command, which points the program at the game's folder.
#pragma once
#include "AppState.h"
#include "MainView.h"

// What the program answers for a folder without the game's executable (Windows-1252).
inline constexpr char kNoGameInFolderText[] = "El directorio seleccionado no contiene Age of Empires, seleccione otro";

void ChooseGameFolder(AppState& state, MainView& view);
