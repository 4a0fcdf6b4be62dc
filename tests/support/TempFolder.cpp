// TempFolder.cpp: fresh folders for tests, and removing them with their contents.
#include "TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

// Makes uniquely named folders and deletes them with their contents when the owning object ends; a
// second guard does the same for the current directory. A CurrentFolderScope inside a TempFolder
// must end first, because Windows will not remove a process's current directory. Failing to create
// or enter a folder marks the test failed but does not stop it.
TempFolder::TempFolder(const std::string& parent)
{
    static std::atomic<unsigned> counter{0};
    std::string base = parent;
    if (base.empty()) {
        char buffer[MAX_PATH];
        const DWORD length = GetTempPathA(MAX_PATH, buffer);
        base.assign(buffer, length);
    }
    if (!base.empty() && base.back() == '\\')
        base.pop_back();
    // A name taken by another run is tried again with the next number; any other refusal
    // (a parent that cannot be written, say) will not go away by trying again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_path = base + "\\trobelin-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(GetTickCount()) + "-" + std::to_string(counter++);
        if (CreateDirectoryA(m_path.c_str(), nullptr))
            return;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    ADD_FAILURE() << "cannot create a folder under " << base << ": error " << GetLastError();
}

TempFolder::~TempFolder()
{
    RemoveTree(m_path);
}

CurrentFolderScope::CurrentFolderScope(const std::string& folder)
{
    char previous[MAX_PATH * 4] = {};
    const DWORD length = GetCurrentDirectoryA(sizeof previous, previous);
    // GetCurrentDirectoryA returns 0 on failure and the needed size when the buffer is too small;
    // both leave m_previous empty, and the destructor then restores nothing.
    m_previous.assign(previous, length < sizeof previous ? length : 0);
    if (!SetCurrentDirectoryA(folder.c_str()))
        ADD_FAILURE() << "cannot change to " << folder << ": error " << GetLastError();
}

CurrentFolderScope::~CurrentFolderScope()
{
    if (!m_previous.empty())
        SetCurrentDirectoryA(m_previous.c_str());
}

void RemoveTree(const std::string& path)
{
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Following these two entries would recurse into this same folder and its parent.
            if (name == "." || name == "..")
                continue;
            const std::string child = path + "\\" + name;
            // DeleteFileA refuses a read-only file, so the attributes are cleared first. The
            // folder test below still works because it reads the attributes saved in found.
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileA(child.c_str());
        } while (FindNextFileA(search, &found));
        // The search handle must be closed before RemoveDirectoryA, since an open one keeps the
        // folder from going away.
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}
