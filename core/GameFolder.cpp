// GameFolder.cpp: the game files of a folder, and opening it.
#include "GameFolder.h"

#include "VirtualStore.h"
#include "win32/FolderFiles.h"
#include "win32/Paths.h"
#include "win32/ProcessRights.h"


#include <windows.h>

GameFolder GameFolder::FromDirectory(const std::string& directory)
{
    return GameFolder(WithSeparator(directory));
}

std::string GameFolder::ShadowMarker(SwitchReach reach) const
{
    // A process with rights beyond the player's sees no virtualised copy (Windows keeps it
    // only for limited tokens), and must not follow the player's profile, where a link may
    // lead anywhere: it reaches the game folder only, as the administrator repeat does.
    return reach == SwitchReach::GameAsThisUserSeesIt && !HasRightsBeyondThePlayer() ? VirtualStorePathOf(MarkerPath())
                                                                                       : std::string();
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
    // A run with rights beyond the player's takes a text without its separator for no
    // folder: the names appended to it would be files of the folder above.
    if (m_text.empty())
        return false;
    const bool isNamedAsAFolder = m_text.back() == '\\' || m_text.back() == '/';
    return (isNamedAsAFolder || !HasRightsBeyondThePlayer()) && FileExists(ExePath());
}

void ReleaseReadOnly(const GameFolder& folder, const GameFolderHold* hold)
{
    FileHandle ownFolder;
    HANDLE held = hold ? hold->Folder() : nullptr;
    const FileCheck check = hold ? hold->WriteCheck() : FileCheck::Itself;
    if (!held) {
        if (OpenFolder(FolderOf(FullPathOf(folder.ExePath())), ownFolder))
            return;  // no folder: nothing to clear
        held = ownFolder.Get();
    }
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    for (const std::string& path : {folder.ExePath(), folder.AddonPath(), folder.MarkerPath()}) {
        // A missing file or a folder of that name has nothing to clear. Failures are ignored
        // here: a file still read-only is refused by the switch before it writes anything,
        // with the reason (core/GameFileSwitch.cpp).
        FileHandle file;
        DWORD attributes = 0;
        if (OpenFileIn(held, NameOf(path), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll, check, file) ||
            ReadAttributes(file.Get(), attributes) || !(attributes & FILE_ATTRIBUTE_READONLY))
            continue;
        SetAttributes(file.Get(), attributes ^ FILE_ATTRIBUTE_READONLY);
    }
}

void PrepareHeldFolder(const GameFolder& folder, const GameFolderHold& hold, SwitchReach reach) noexcept
{
    if (!hold.IsHeld())
        return;
    try {
        PutBackCopySetAside(folder.ShadowMarker(reach));
        ReleaseReadOnly(folder, &hold);
    } catch (...) {
        // What is left is refused by the switch, with its reason.
    }
}

GameFolder OpenGameFolder(const std::string& text, SwitchReach reach)
{
    GameFolder folder(text);
    // With rights beyond the player's, even a read-only bit is cleared only under a hold that
    // has held and checked the path; a refusal is the next switch's to show.
    const bool isCheckedFirst = HasRightsBeyondThePlayer();
    try {
        // A switch killed part-way is undone before anything else looks at the folder, unless
        // another copy is switching it now: then none of it is left over.
        const GameFolderHold hold({.gameFiles = folder.Files(reach)});
        if (hold.IsHeld()) {
            PrepareHeldFolder(folder, hold, reach);
            return folder;
        }
    } catch (...) {
    }
    if (!isCheckedFirst)
        ReleaseReadOnly(folder);
    return folder;
}
