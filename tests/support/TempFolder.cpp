// TempFolder.cpp
#include "TempFolder.h"

#include <windows.h>

#include <atomic>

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
    for (;;) {
        m_path = base + "\\trobelin-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(GetTickCount()) + "-" + std::to_string(counter++);
        if (CreateDirectoryA(m_path.c_str(), nullptr))
            return;
    }
}

TempFolder::~TempFolder()
{
    RemoveTree(m_path);
}

void RemoveTree(const std::string& path)
{
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            const std::string child = path + "\\" + name;
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileA(child.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}
