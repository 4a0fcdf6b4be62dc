// KeptCopyRestore.cpp: which kept copies go back, handed to the switch as its new content.
#include "KeptCopyRestore.h"

#include "Errors.h"
#include "FileCopies.h"
#include "GameFolder.h"
#include "GameFileSwitch.h"
#include "FolderChoice.h"
#include "SwitchRecovery.h"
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
    // What a killed run left is finished first, so that the files compared are the game's.
    const std::vector<std::string> gameFiles = folder.Files();
    TryFinishInterruptedSwitch(gameFiles);

    std::vector<GameFileChange> changes;
    std::vector<std::string> names;
    for (const std::string& path : FilesWithCopies(folder)) {
        const std::optional<std::string> newest = NewestBackupCopyOf(path);
        if (!newest || HoldSameBytes(path, *newest))
            continue;
        changes.push_back({path, nullptr, true, *newest});
        names.push_back(NameOf(path));
    }
    if (!changes.empty())
        SwitchGameFiles({.changes = changes, .gameFiles = gameFiles, .turn = {.whileWaiting = whileWaiting}});
    return names;
}
