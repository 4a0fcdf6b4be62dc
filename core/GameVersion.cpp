// GameVersion.cpp: version names as the command line spells them, and the command of each.
#include "GameVersion.h"

#include "VersionCommands.h"

#include <windows.h>

namespace {

struct VersionEntry {
    GameVersion version;
    const char* name;
    void (*command)(const AppState&, MainView&);
};

constexpr VersionEntry kVersions[] = {
    {GameVersion::V20, "2.0", &SwitchToVersion20},
    {GameVersion::V20A, "2.0A", &SwitchToVersion20A},
    {GameVersion::V20B, "2.0B", &SwitchToVersion20B},
};

const VersionEntry& EntryOf(GameVersion version)
{
    for (const VersionEntry& entry : kVersions)
        if (entry.version == version)
            return entry;
    return kVersions[0];  // unreachable: every enumerator has a row
}

}  // namespace

const char* NameOf(GameVersion version)
{
    return EntryOf(version).name;
}

std::optional<GameVersion> VersionNamed(const std::string& name)
{
    for (const VersionEntry& entry : kVersions)
        if (lstrcmpiA(name.c_str(), entry.name) == 0)
            return entry.version;
    return std::nullopt;
}

void SwitchTo(GameVersion version, const AppState& state, MainView& view)
{
    EntryOf(version).command(state, view);
}
