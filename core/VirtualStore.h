// VirtualStore.h: where Windows shows an old program another copy of a file.
//
// On Vista and later a 32-bit program without a manifest (the game is one) is virtualised
// under a standard token: its writes to protected folders (Program Files, the Windows folder,
// ProgramData) go to %LOCALAPPDATA%\VirtualStore\<path without the drive>, and its reads
// there take that copy first. Data files such as on.ini are virtualised, executables and
// libraries never. This program has a manifest and sees only the real folder.
#pragma once
#include "win32/Handles.h"

#include <string>

// The path of the copy that a virtualised program reads in place of path, or "" when no
// such copy can shadow it (a folder that is not protected, a network path, Windows XP).
std::string VirtualStorePathOf(const std::string& path);

// A switch's hold on the virtualised copy of on.ini (shadowPath, "" for none): moved aside
// as "on.ini.trobelin" beside it while the game folder is switched, so that the game reads
// the real on.ini whatever the switch leaves there; put back unless the switch commits. The
// copy lies in one user's profile, so it is kept out of the game folder's journal: a switch
// of that user killed halfway must not stop the switches of the machine's other users.
// Made under the switch lock; the copy's folder is held, and every step goes through its
// handle. Throws EFDeleteError when the copy cannot be moved.
class VirtualStoreCopyAside {
public:
    explicit VirtualStoreCopyAside(const std::string& shadowPath);
    VirtualStoreCopyAside(const VirtualStoreCopyAside&) = delete;
    VirtualStoreCopyAside& operator=(const VirtualStoreCopyAside&) = delete;
    ~VirtualStoreCopyAside();
    // The switch is done: the copy goes for good.
    void Commit();

private:
    std::string m_shadowPath;
    FileHandle m_folder;      // the copy's folder, held while the copy is aside
    std::string m_keptPath;  // "" when nothing was moved
};

// What a switch killed while it held the copy aside left: the copy goes back to its name,
// as it would have had the switch failed; a copy that has come back since wins, and the one
// set aside goes. Called under the switch lock, which another copy's switch holds while its
// own copy is aside. Never throws.
void PutBackCopySetAside(const std::string& shadowPath) noexcept;
