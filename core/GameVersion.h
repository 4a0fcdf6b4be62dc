// GameVersion.h: the three versions a switch can install, by name.
#pragma once
#include "AppState.h"
#include "MainView.h"

#include <optional>
#include <string>

enum class GameVersion { V20, V20A, V20B };

// "2.0", "2.0A" or "2.0B": the name the buttons and the command line use.
const char* NameOf(GameVersion version);

// The version a name stands for, letters in any case; nothing for any other text.
std::optional<GameVersion> VersionNamed(const std::string& name);

// Runs the version's command (core/VersionCommands.h).
void SwitchTo(GameVersion version, const AppState& state, MainView& view);
