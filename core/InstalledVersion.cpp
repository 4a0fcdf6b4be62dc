// InstalledVersion.cpp: tells the installed version from the game's three files.
#include "InstalledVersion.h"

#include "GameFiles.h"
#include "GameVersion.h"

InstalledVersion ReadInstalledVersion(const AppState& state)
{
    if (state.StoredGamePath.empty() || !FileExists(state.GameExePath))
        return InstalledVersion::NoGame;
    const std::optional<GameVersion> version = VersionInPlace(state);
    if (!version)
        return InstalledVersion::Unknown;
    switch (*version) {
    case GameVersion::V20: return InstalledVersion::V20;
    case GameVersion::V20A: return InstalledVersion::V20A;
    case GameVersion::V20B: break;
    }
    return InstalledVersion::V20B;
}

std::string InstalledVersionText(InstalledVersion version)
{
    const char* name = "desconocida";
    switch (version) {
    case InstalledVersion::NoGame: return {};
    case InstalledVersion::V20: name = NameOf(GameVersion::V20); break;
    case InstalledVersion::V20A: name = NameOf(GameVersion::V20A); break;
    case InstalledVersion::V20B: name = NameOf(GameVersion::V20B); break;
    case InstalledVersion::Unknown: break;
    }
    return std::string("Versi\xf3n instalada: ") + name;
}
