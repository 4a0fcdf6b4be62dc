// FileReach.h: the folder through which a file of a switch is reached by its name. The game
// files are in the game folder that the command holds; the virtualised on.ini that an older
// release recorded lies in the player's profile, and its folder is opened on its own.
#pragma once
#include "win32/Handles.h"

#include <windows.h>

#include <string>

class FileReach {
public:
    // heldFolder is the open game folder at heldFolderPath (with its separator), or null when
    // none could be opened: then nothing of it can be reached.
    FileReach(HANDLE heldFolder, const std::string& heldFolderPath, const std::string& filePath);
    FileReach(const FileReach&) = delete;
    FileReach& operator=(const FileReach&) = delete;

    // The folder to reach the file through by its name (win32/FolderFiles.h); null on error.
    HANDLE Folder() const { return m_folder; }
    // 0, or why the file's folder cannot be reached.
    DWORD Error() const { return m_error; }

private:
    FileHandle m_ownFolder;
    HANDLE m_folder = nullptr;
    DWORD m_error = 0;
};
