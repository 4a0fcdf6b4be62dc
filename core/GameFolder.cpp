// GameFolder.cpp: the game files of a folder, and opening it.
#include "GameFolder.h"

#include "SwitchRecovery.h"
#include "VirtualStore.h"
#include "win32/Paths.h"

#include <windows.h>

GameFolder GameFolder::FromDirectory(const std::string& directory)
{
    return GameFolder(WithSeparator(directory));
}

std::string GameFolder::ShadowMarker(SwitchReach reach) const
{
    return reach == SwitchReach::GameAsThisUserSeesIt ? VirtualStorePathOf(MarkerPath()) : std::string();
}

std::vector<std::string> GameFolder::Files(const std::string& shadowMarker) const
{
    std::vector<std::string> files{AddonPath(), MarkerPath(), ExePath()};
    if (!shadowMarker.empty())
        files.push_back(shadowMarker);
    return files;
}

bool GameFolder::HoldsGame() const
{
    return !m_text.empty() && FileExists(ExePath());
}

void ReleaseReadOnly(const GameFolder& folder)
{
    for (const std::string& path : {folder.ExePath(), folder.AddonPath(), folder.MarkerPath()}) {
        // One look per file: this runs at every start, and a missing file or a folder of
        // that name has nothing to clear.
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
            !(attributes & FILE_ATTRIBUTE_READONLY))
            continue;
        // Failures are ignored here: a file still read-only is refused by the switch before it
        // writes anything, with the reason (core/GameFileSwitch.cpp).
        const DWORD cleared = attributes ^ FILE_ATTRIBUTE_READONLY;
        SetFileAttributesA(path.c_str(), cleared ? cleared : FILE_ATTRIBUTE_NORMAL);
    }
}

GameFolder OpenGameFolder(const std::string& text, const FolderAccess& access)
{
    GameFolder folder(text);
    // A switch killed part-way is undone before anything else looks at the folder.
    TryFinishInterruptedSwitch(folder.Files(access.reach), access.turn.heldLock);
    ReleaseReadOnly(folder);
    return folder;
}
