// KeptCopyRestore.cpp: which kept copies go back, handed to the switch as its new content.
#include "KeptCopyRestore.h"

#include "Errors.h"
#include "FileCopies.h"
#include "GameFolder.h"
#include "GameFileSwitch.h"
#include "FolderChoice.h"
#include "win32/Paths.h"

#include <optional>
#include <vector>

namespace {

// The files a switch keeps a copy of before replacing them; on.ini is only ever ours.
std::vector<std::string> FilesWithCopies(const GameFolder& folder)
{
    return {folder.ExePath(), folder.AddonPath()};
}

}  // namespace

bool HasKeptCopy(const GameFolder& folder)
{
    if (!folder.HoldsGame())
        return false;
    for (const std::string& path : FilesWithCopies(folder)) {
        if (NewestBackupCopyOf(path))
            return true;
    }
    return false;
}

std::vector<std::string> RestoreKeptCopies(const GameFolder& folder, const WaitingFunction& whileWaiting)
{
    if (!folder.HoldsGame())
        throw ENoGame();
    const GameFolderHold hold({.gameFiles = folder.Files(), .waitMs = kSwitchLockWaitMs, .whileWaiting = whileWaiting});
    return RestoreKeptCopies(folder, hold);
}

std::vector<std::string> RestoreKeptCopies(const GameFolder& folder, const GameFolderHold& hold)
{
    if (!folder.HoldsGame())
        throw ENoGame();
    // Compared once what a killed run left is finished, and under the same hold as the
    // restore, so that the files compared are the game's and stay so.
    hold.RequireFinished();
    std::vector<GameFileChange> changes;
    std::vector<std::string> names;
    for (const std::string& path : FilesWithCopies(folder)) {
        const std::optional<std::string> newest = NewestBackupCopyIn(hold.Folder(), path);
        if (!newest || HoldSameBytesIn(hold.Folder(), NameOf(path), NameOf(*newest)))
            continue;
        changes.push_back({path, nullptr, true, *newest});
        names.push_back(NameOf(path));
    }
    SwitchGameFiles(changes, hold);
    return names;
}
