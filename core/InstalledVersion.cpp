// InstalledVersion.cpp: tells the installed version from the game's three files.
#include "InstalledVersion.h"

#include "GameFiles.h"
#include "GameVersion.h"
#include "PayloadStore.h"
#include "VirtualStore.h"

#include <cstring>

namespace {

bool IsEntry(const char* found, const char* entry)
{
    return found && std::strcmp(found, entry) == 0;
}

// The game is virtualised on Vista and later; its reads of on.ini take the VirtualStore copy
// when there is one.
std::string MarkerTheGameReads(const std::string& markerPath)
{
    const std::string shadow = VirtualStorePathOf(markerPath);
    return !shadow.empty() && FileExists(shadow) ? shadow : markerPath;
}

}  // namespace

InstalledVersion ReadInstalledVersion(const AppState& state)
{
    if (state.StoredGamePath.empty() || !FileExists(state.GameExePath))
        return InstalledVersion::NoGame;
    const char* exe = FindMatchingEntry(state.GameExePath);
    const std::string marker = MarkerTheGameReads(state.MarkerPath);
    if (!FileExists(marker)) {
        if (IsEntry(exe, kPayload20Exe))
            return InstalledVersion::V20;
        if (IsEntry(exe, kPayload20aExe))
            return InstalledVersion::V20A;
        return InstalledVersion::Unknown;
    }
    if (IsEntry(exe, kPayload20aExe) && IsEntry(FindMatchingEntry(state.AddonPath), kPayloadAddon) &&
        IsEntry(FindMatchingEntry(marker), kPayloadMarker))
        return InstalledVersion::V20B;
    return InstalledVersion::Unknown;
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
