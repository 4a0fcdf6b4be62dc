// InstalledVersion.cpp: tells the installed version from the game's three files.
#include "InstalledVersion.h"

#include "GameFolder.h"
#include "GameVersion.h"

// Rules out a folder without the game, then translates the version whose files match, or answers
// Unknown.
InstalledVersion InstalledVersionOf(GameVersion version)
{
    switch (version) {
    case GameVersion::V20: return InstalledVersion::V20;
    case GameVersion::V20A: return InstalledVersion::V20A;
    case GameVersion::V20B: break;
    }
    return InstalledVersion::V20B;
}

InstalledVersion ReadInstalledVersion(const GameFolder& folder)
{
    // Comes first: with an empty folder text, VersionInPlace would look for bare file names in the
    // current folder.
    if (!folder.HoldsGame())
        return InstalledVersion::NoGame;
    const std::optional<GameVersion> version = VersionInPlace(folder);
    return version ? InstalledVersionOf(*version) : InstalledVersion::Unknown;
}
