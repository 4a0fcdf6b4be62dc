// KeptCopyRestore.cpp: which kept copies go back, handed to the switch as its new content.
#include "KeptCopyRestore.h"

#include "Errors.h"
#include "FileCopies.h"
#include "GameFiles.h"
#include "GameFileSwitch.h"
#include "GameFolder.h"
#include "SwitchRecovery.h"
#include "win32/Paths.h"

#include <optional>
#include <vector>

namespace {

// The files a switch keeps a copy of before replacing them; on.ini is only ever ours.
std::vector<std::string> FilesWithCopies(const AppState& state)
{
    return {state.GameExePath, state.AddonPath};
}

}  // namespace

std::string RestoredText(const std::vector<std::string>& names)
{
    std::string text = "Restaurados: ";
    for (const std::string& name : names)
        text.append(&name == &names.front() ? "" : ", ").append(name);
    return text;
}

bool HasKeptCopy(const AppState& state)
{
    if (!HoldsStoredGame(state))
        return false;
    for (const std::string& path : FilesWithCopies(state)) {
        if (NewestBackupCopyOf(path))
            return true;
    }
    return false;
}

std::vector<std::string> RestoreKeptCopies(const AppState& state, const WaitingFunction& whileWaiting)
{
    if (!HoldsStoredGame(state))
        throw Exception(kNoGameText);
    // What a killed run left is finished first, so that the files compared are the game's.
    const std::vector<std::string> gameFiles = GameFilesOf(state);
    TryFinishInterruptedSwitch(gameFiles);

    std::vector<GameFileChange> changes;
    std::vector<std::string> names;
    for (const std::string& path : FilesWithCopies(state)) {
        const std::optional<std::string> newest = NewestBackupCopyOf(path);
        if (!newest || HoldSameBytes(path, *newest))
            continue;
        changes.push_back({path, nullptr, true, *newest});
        names.push_back(NameOf(path));
    }
    if (!changes.empty())
        SwitchGameFiles(changes, gameFiles, nullptr, whileWaiting);
    return names;
}
