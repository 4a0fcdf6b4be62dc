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

bool RestoreKeptCopies(const AppState& state, MainView& view)
{
    if (!HoldsStoredGame(state))
        throw Exception(kNoGameText);
    // What a killed run left is finished first, so that the files compared are the game's.
    const std::vector<std::string> gameFiles = GameFilesOf(state);
    TryFinishInterruptedSwitch(gameFiles);

    std::vector<GameFileChange> changes;
    std::string names;
    for (const std::string& path : FilesWithCopies(state)) {
        const std::optional<std::string> newest = NewestBackupCopyOf(path);
        if (!newest || HoldSameBytes(path, *newest))
            continue;
        changes.push_back({path, nullptr, true, *newest});
        names.append(names.empty() ? "" : ", ").append(NameOf(path));
    }
    if (changes.empty()) {
        view.ShowInfo(kNothingToRestoreText);
        return false;
    }
    SwitchGameFiles(changes, gameFiles, nullptr, [&view](DWORD waitedMs) { view.WaitForOtherCopy(waitedMs); });
    view.ShowInfo("Restaurados: " + names);
    return true;
}
