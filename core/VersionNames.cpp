// VersionNames.cpp: each version's name, in one table.
#include "VersionNames.h"

#include "AsciiCase.h"

namespace {

// Both lookups scan one table, so a name given out for a version is also read back as that
// version.
struct VersionName {
    GameVersion version;
    const char* name;
};

constexpr VersionName kNames[] = {
    {GameVersion::V20, "2.0"},
    {GameVersion::V20A, "2.0A"},
    {GameVersion::V20B, "2.0B"},
};

}  // namespace

const char* NameOf(GameVersion version)
{
    for (const VersionName& entry : kNames)
        if (entry.version == version)
            return entry.name;
    return kNames[0].name;  // unreachable: every enumerator has a row
}

std::optional<GameVersion> VersionNamed(std::string_view name)
{
    // "2.0a" fails the "2.0" row and matches the next, giving V20A; "2.1" matches no row.
    for (const VersionName& entry : kNames)
        if (IsSameIgnoringAsciiCase(name, entry.name))
            return entry.version;
    return std::nullopt;
}
