// FileReach.cpp: the held folder, or the file's own.
#include "FileReach.h"

#include "win32/FolderFiles.h"
#include "win32/Paths.h"

FileReach::FileReach(HANDLE heldFolder, const std::string& heldFolderPath, const std::string& filePath)
{
    const std::string folderPath = FolderOf(FullPathOf(filePath));
    if (lstrcmpiA(folderPath.c_str(), heldFolderPath.c_str()) == 0) {
        m_folder = heldFolder;
        m_error = heldFolder ? 0 : ERROR_PATH_NOT_FOUND;
        return;
    }
    m_error = OpenFolder(folderPath, m_ownFolder);
    m_folder = m_error ? nullptr : m_ownFolder.Get();
}
