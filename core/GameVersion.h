// GameVersion.h: the three versions a switch can install; each is its name and the game
// files it writes or takes away.
#pragma once
#include "GameFolder.h"
#include "SwitchLock.h"

#include <optional>
#include <string>

enum class GameVersion { V20, V20A, V20B };

// "2.0", "2.0A" or "2.0B": the name the buttons and the command line use.
const char* NameOf(GameVersion version);

// The version a name stands for, letters in any case; nothing for any other text.
std::optional<GameVersion> VersionNamed(const std::string& name);

// Writes the version's files all or none, after finishing whatever a killed run left beside
// any of the game files. True when the game's executable is there afterwards, which is
// what a confirmation says. Throws as SwitchGameFiles (core/GameFileSwitch.h) does, and
// ENoGame, having written nothing, for no folder (the current one) without the game.
[[nodiscard]] bool SwitchTo(GameVersion version, const GameFolder& folder, const FolderAccess& access = {});

// The version whose every file the game folder holds as the game sees it (the on.ini it
// reads), or nothing when it holds no version's files. Never throws.
std::optional<GameVersion> VersionInPlace(const GameFolder& folder);
