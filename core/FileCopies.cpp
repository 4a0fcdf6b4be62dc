// FileCopies.cpp: copies that are whole before they take their name.
#include "FileCopies.h"

#include "Errors.h"
#include "SideFiles.h"
#include "win32/FileRetry.h"
#include "win32/Handles.h"
#include "win32/Paths.h"
#include "win32/WideText.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

FileHandle OpenForReading(const std::wstring& path)
{
    // Beside whatever another program has the file open for: a comparison only reads.
    return FileHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

// True when both files hold the same bytes; false also when either cannot be read.
bool HoldSameBytes(const std::wstring& first, const std::wstring& second)
{
    FileHandle a = OpenForReading(first);
    FileHandle b = OpenForReading(second);
    LARGE_INTEGER sizeA{}, sizeB{};
    if (!a.IsValid() || !b.IsValid() || !GetFileSizeEx(a.Get(), &sizeA) || !GetFileSizeEx(b.Get(), &sizeB) ||
        sizeA.QuadPart != sizeB.QuadPart)
        return false;
    std::vector<char> chunkA(64 * 1024), chunkB(64 * 1024);
    for (;;) {
        DWORD readA = 0, readB = 0;
        if (!ReadFile(a.Get(), chunkA.data(), static_cast<DWORD>(chunkA.size()), &readA, nullptr) ||
            !ReadFile(b.Get(), chunkB.data(), static_cast<DWORD>(chunkB.size()), &readB, nullptr) || readA != readB)
            return false;
        if (readA == 0)
            return true;
        if (std::memcmp(chunkA.data(), chunkB.data(), readA) != 0)
            return false;
    }
}

// A name the find functions gave, in the program's code page.
std::string NarrowName(const wchar_t* name)
{
    const int length = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(length > 0 ? static_cast<size_t>(length - 1) : 0, '\0');
    WideCharToMultiByte(CP_ACP, 0, name, -1, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

// The highest number among the kept copies of the game file that are files (0: none). One
// look at the folder rather than one per possible name: the window asks each time its system
// menu opens.
int HighestBackupNumberOf(const std::string& fullPath)
{
    const std::string gameFileName = NameOf(fullPath);
    WIN32_FIND_DATAW found{};
    const FindHandle search(FindFirstFileW(WideFilePath(fullPath + "*.bak").c_str(), &found));
    int highest = 0;
    for (bool isFound = search.IsValid(); isFound; isFound = FindNextFileW(search.Get(), &found) != FALSE) {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            highest = std::max(highest, BackupNumberOf(gameFileName, NarrowName(found.cFileName)));
    }
    return highest;
}

}  // namespace

bool HoldSameBytes(const std::string& first, const std::string& second)
{
    return HoldSameBytes(WideFilePath(FullPathOf(first)), WideFilePath(FullPathOf(second)));
}

// Copies are kept at the number after the highest, so the highest is the newest, whatever
// the player renamed, deleted or put back by hand in between, and whatever the clocks say.
std::optional<std::string> NewestBackupCopyOf(const std::string& gameFilePath)
{
    const std::string fullPath = FullPathOf(gameFilePath);
    const int highest = HighestBackupNumberOf(fullPath);
    if (!highest)
        return std::nullopt;
    return BackupPathNumbered(fullPath, highest);
}

DWORD CopyWhole(const std::string& source, const std::string& copyPath, const std::string& destination)
{
    DWORD error = RetryWhileHeld({&source, &copyPath}, [&] {
        return CopyFileA(source.c_str(), copyPath.c_str(), FALSE) ? 0 : GetLastError();
    });
    if (!error) {
        FileHandle written(CreateFileA(copyPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!written.IsValid() || !FlushFileBuffers(written.Get()) || !written.Close())
            error = GetLastError();
    }
    if (!error) {
        const std::wstring from = WideFilePath(copyPath);
        const std::wstring to = WideFilePath(destination);
        error = RetryWhileHeld({&copyPath}, [&] {
            return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) ? 0 : GetLastError();
        });
    }
    if (error)
        DeleteFileA(copyPath.c_str());
    return error;
}

void KeepBackupCopy(const std::string& gameFilePath)
{
    const std::string fullPath = FullPathOf(gameFilePath);
    const int highest = HighestBackupNumberOf(fullPath);
    // Only the newest copy counts as "kept already": the same bytes in an older one would
    // leave a newer copy of other bytes to be restored in their place.
    if (highest && HoldSameBytes(WideFilePath(fullPath), WideFilePath(BackupPathNumbered(fullPath, highest))))
        return;
    // The player's copies stay as they are; past the last number a switch refuses rather
    // than lose one.
    if (highest >= kMaxBackupNumber)
        throw EFCreateError(BackupPathNumbered(fullPath, kMaxBackupNumber), ERROR_FILE_EXISTS,
                            FileRefusal::KeptCopiesFull);
    const std::string backup = BackupPathNumbered(fullPath, highest + 1);
    if (const DWORD error = CopyWhole(gameFilePath, BackupCopyPathFor(gameFilePath), backup))
        throw EFCreateError(backup, error);
}
