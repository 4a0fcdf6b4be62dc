// HeldFolderPath.h: keeps every folder of a path where it is, for as long as it lives.
//
// A process with administrator rights checks a folder's path for links before it
// writes there; the check is worth only as long as nobody can rename a folder of that path
// away and put a link in its place. Each folder is held open without delete sharing, which
// makes the system refuse any rename or removal of it (a sharing violation) until the end.
#pragma once
#include "Handles.h"

#include <windows.h>

#include <string>
#include <vector>

class HeldFolderPath {
public:
    // folder: an absolute path. Opens the folders from the top down, each as the entry under
    // its own name (a link there is held, not followed), and stops at the first that fails.
    explicit HeldFolderPath(const std::string& folder);
    HeldFolderPath(const HeldFolderPath&) = delete;
    HeldFolderPath& operator=(const HeldFolderPath&) = delete;

    bool IsHeld() const { return m_error == 0; }
    // Why a folder could not be held, and which one.
    DWORD Error() const { return m_error; }
    const std::string& RefusedFolder() const { return m_refusedFolder; }
    // The innermost folder of the path, held as the others are (borrowed: it lives as long
    // as this object); null when the path is not held.
    HANDLE Innermost() const { return IsHeld() && !m_folders.empty() ? m_folders.back().Get() : nullptr; }

private:
    std::vector<FileHandle> m_folders;
    DWORD m_error = 0;
    std::string m_refusedFolder;
};
