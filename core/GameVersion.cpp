// GameVersion.cpp: each version's files as one table, which switching and reading back share.
#include "GameVersion.h"

#include "Errors.h"
#include "GameFolder.h"
#include "GameFileSwitch.h"
#include "PayloadStore.h"
#include "VirtualStore.h"
#include "win32/FolderFiles.h"
#include "win32/Paths.h"

#include <windows.h>

#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <utility>

namespace {

// One game file of a version: the entry it holds, or none (nullptr) when the version takes it
// away. A file of no version's entries is kept as its .bak when keepsForeignCopy.
struct VersionFile {
    std::string (GameFolder::*path)() const;
    const char* entryName;
    bool keepsForeignCopy;
};

// In the order they are switched: what a version takes away goes after its executable.
constexpr VersionFile k20Files[] = {{&GameFolder::ExePath, kPayload20Exe, true},
                                    {&GameFolder::MarkerPath, nullptr, false}};
constexpr VersionFile k20AFiles[] = {{&GameFolder::ExePath, kPayload20aExe, true},
                                     {&GameFolder::MarkerPath, nullptr, false}};
constexpr VersionFile k20BFiles[] = {{&GameFolder::AddonPath, kPayloadAddon, true},
                                     {&GameFolder::MarkerPath, kPayloadMarker, false},
                                     {&GameFolder::ExePath, kPayload20aExe, true}};

struct VersionEntry {
    GameVersion version;
    std::span<const VersionFile> files;
};

constexpr VersionEntry kVersions[] = {
    {GameVersion::V20, k20Files},
    {GameVersion::V20A, k20AFiles},
    {GameVersion::V20B, k20BFiles},
};

const VersionEntry& EntryOf(GameVersion version)
{
    for (const VersionEntry& entry : kVersions)
        if (entry.version == version)
            return entry;
    return kVersions[0];  // unreachable: every enumerator has a row
}

// What each game file holds, read once however many versions ask: the executable is
// megabytes, and every version names it.
class FilesInPlace {
public:
    FilesInPlace(const GameFolder& folder, std::string markerTheGameReads)
        : m_folder(folder), m_marker(std::move(markerTheGameReads)) {}

    bool HoldsItsFile(const VersionFile& file)
    {
        const std::string path = file.path == &GameFolder::MarkerPath ? m_marker : (m_folder.*file.path)();
        if (!file.entryName)
            return !FileExists(path);
        auto known = m_found.find(path);
        if (known == m_found.end())
            known = m_found.emplace(path, FindMatchingEntry(path)).first;
        return known->second && std::strcmp(known->second, file.entryName) == 0;
    }

private:
    const GameFolder& m_folder;
    std::string m_marker;
    std::map<std::string, const char*> m_found;  // the entry a file holds; null: none of ours
};

// With no folder chosen the files' names are bare, and land in the current folder: only where
// the game is (the program put into the game's folder), never in Downloads, say.
void RefuseCurrentFolderWithoutTheGame(const GameFolder& folder)
{
    if (folder.Text().empty() && !FileExists(folder.ExePath()))
        throw ENoGame();
}

}  // namespace

bool SwitchTo(GameVersion version, const GameFolder& folder, const FolderAccess& access)
{
    RefuseCurrentFolderWithoutTheGame(folder);
    const GameFolderHold hold({.gameFiles = folder.Files(access.reach),
                               .waitMs = access.turn.lockWaitMs,
                               .whileWaiting = access.turn.whileWaiting});
    return SwitchTo(version, folder, hold, access.reach);
}

bool SwitchTo(GameVersion version, const GameFolder& folder, const GameFolderHold& hold, SwitchReach reach)
{
    RefuseCurrentFolderWithoutTheGame(folder);
    hold.RequireFinished();
    const VersionEntry& entry = EntryOf(version);
    std::vector<GameFileChange> changes;
    for (const VersionFile& file : entry.files)
        changes.push_back({(folder.*file.path)(), file.entryName, file.keepsForeignCopy});
    // A virtualised copy of on.ini, which the game would read in place of the real one, goes
    // with the switch: whatever it holds, the game then sees the version the switch confirms.
    // The journal still knows its name, for what an older release left; a switch of the
    // game folder only does not even look there. It is moved aside under the hold, so that
    // no other copy finds it aside and takes it for what a killed switch left.
    VirtualStoreCopyAside shadowAside(folder.ShadowMarker(reach));
    SwitchGameFiles(changes, hold);
    shadowAside.Commit();
    DWORD attributes = 0;
    return !ReadAttributesAt(hold.Folder(), NameOf(folder.ExePath()), attributes) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<GameVersion> VersionInPlace(const GameFolder& folder)
{
    const std::string shadowMarker = folder.ShadowMarker();
    FilesInPlace inPlace(folder, !shadowMarker.empty() && FileExists(shadowMarker) ? shadowMarker : folder.MarkerPath());
    for (const VersionEntry& entry : kVersions) {
        bool holdsAll = true;
        for (const VersionFile& file : entry.files)
            holdsAll = holdsAll && inPlace.HoldsItsFile(file);
        if (holdsAll)
            return entry.version;
    }
    return std::nullopt;
}
