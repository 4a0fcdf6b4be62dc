// HeldFolderPath.cpp: each folder of a path opened without delete sharing.
#include "HeldFolderPath.h"

#include "Paths.h"

HeldFolderPath::HeldFolderPath(const std::string& folder)
{
    for (const std::string& step : FoldersBelowRoot(folder)) {
        // Listing is a data access: only an open with one takes part in sharing, so only such
        // a handle makes the system refuse a later opener that asks to delete or rename.
        FileHandle held(CreateFileA(step.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!held.IsValid()) {
            m_error = GetLastError();
            m_refusedFolder = step;
            return;
        }
        m_folders.push_back(std::move(held));
    }
}
