// VersionCommands.h: the three version buttons' commands.
#pragma once
#include "AppState.h"
#include "MainView.h"

void SwitchToVersion20(const AppState& state, MainView& view);
void SwitchToVersion20A(const AppState& state, MainView& view);
void SwitchToVersion20B(const AppState& state, MainView& view);
