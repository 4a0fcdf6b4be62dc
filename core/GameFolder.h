// GameFolder.h: the "Cambiar" command, which points the program at the game's folder.
#pragma once
#include "AppState.h"
#include "MainView.h"

void ChooseGameFolder(AppState& state, MainView& view);
