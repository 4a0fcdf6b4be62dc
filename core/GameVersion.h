// GameVersion.h: the game files each version writes or takes away (its name is in
// VersionNames.h), switching to it, and which one is in place.
#pragma once
#include "GameFolder.h"
#include "SwitchLock.h"
#include "VersionNames.h"

#include <optional>
#include <string>

// Writes the version's files all or none, as a command of its own: opens its hold, which
// first finishes whatever a killed run left beside any of the game files. True when the
// game's executable is there afterwards, which is what a confirmation says. Throws as SwitchGameFiles (core/GameFileSwitch.h) does, and
// ENoGame, having written nothing, for no folder (the current one) without the game.
[[nodiscard]] bool SwitchTo(GameVersion version, const GameFolder& folder, const FolderAccess& access = {});
// The same within a command that holds the folder already (core/GameFolderHold.h), for the
// game files within reach; ESwitchBusy where the hold is not held.
[[nodiscard]] bool SwitchTo(GameVersion version, const GameFolder& folder, const GameFolderHold& hold,
                            SwitchReach reach);

// The version whose every file the game folder holds as the game sees it (the on.ini it
// reads), or nothing when it holds no version's files. Never throws.
std::optional<GameVersion> VersionInPlace(const GameFolder& folder);
