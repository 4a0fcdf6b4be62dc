// FileCopies.cpp: copies that are whole before they take their name.
#include "FileCopies.h"

#include "Errors.h"
#include "SideFiles.h"
#include "win32/FileRetry.h"
#include "win32/FolderFiles.h"
#include "win32/Handles.h"
#include "win32/Paths.h"
#include "win32/WideText.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// True when both open files hold the same bytes from where they stand; false also when either
// cannot be read.
bool HoldSameBytes(HANDLE a, HANDLE b)
{
    LARGE_INTEGER sizeA{}, sizeB{};
    if (!GetFileSizeEx(a, &sizeA) || !GetFileSizeEx(b, &sizeB) || sizeA.QuadPart != sizeB.QuadPart)
        return false;
    std::vector<char> chunkA(64 * 1024), chunkB(64 * 1024);
    for (;;) {
        DWORD readA = 0, readB = 0;
        if (!ReadFile(a, chunkA.data(), static_cast<DWORD>(chunkA.size()), &readA, nullptr) ||
            !ReadFile(b, chunkB.data(), static_cast<DWORD>(chunkB.size()), &readB, nullptr) || readA != readB)
            return false;
        if (readA == 0)
            return true;
        if (std::memcmp(chunkA.data(), chunkB.data(), readA) != 0)
            return false;
    }
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The highest number among the kept copies of the game file that are files (0: none), from
// one listing of the folder through its handle; nothing when the listing fails, which may
// have hidden the highest.
std::optional<int> HighestBackupNumberIn(HANDLE folder, const std::string& gameFileName)
{
    std::vector<FolderEntry> entries;
    if (const DWORD error = ListFolder(folder, entries)) {
        SetLastError(error);
        return std::nullopt;
    }
    int highest = 0;
    for (const FolderEntry& entry : entries) {
        if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY))
            highest = std::max(highest, BackupNumberOf(gameFileName, entry.name));
    }
    return highest;
}

// The highest number among the kept copies of the game file that are files (0: none). One
// look at the folder rather than one per possible name: the window asks each time its system
// menu opens.
int HighestBackupNumberOf(const std::string& fullPath)
{
    FileHandle folder;
    if (OpenFolder(FolderOf(fullPath), folder))
        return 0;
    return HighestBackupNumberIn(folder.Get(), NameOf(fullPath)).value_or(0);
}

}  // namespace

bool HoldSameBytesIn(HANDLE folder, const std::string& firstName, const std::string& secondName)
{
    // Beside whatever another program has the files open for: a comparison only reads.
    FileHandle a, b;
    return !OpenFileIn(folder, firstName, GENERIC_READ, kShareAll, FileCheck::Itself, a) &&
           !OpenFileIn(folder, secondName, GENERIC_READ, kShareAll, FileCheck::Itself, b) &&
           HoldSameBytes(a.Get(), b.Get());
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

std::optional<std::string> NewestBackupCopyIn(HANDLE folder, const std::string& gameFilePath)
{
    const std::string fullPath = FullPathOf(gameFilePath);
    const std::optional<int> highest = HighestBackupNumberIn(folder, NameOf(fullPath));
    if (!highest)
        throw EFCreateError(BackupPathFor(fullPath), GetLastError());
    if (!*highest)
        return std::nullopt;
    return BackupPathNumbered(fullPath, *highest);
}

DWORD CopyWhole(HANDLE folder, const std::string& sourceName, const std::string& copyName,
                const std::string& destinationName)
{
    const std::string& source = sourceName;
    const std::string& copy = copyName;
    // The names stand for their files in the folder, for the look at who holds them.
    DWORD error = RetryWhileHeld({&source, &copy}, [&] { return CopyFileIn(folder, sourceName, copyName); });
    if (!error)
        error = RetryWhileHeld({&copy}, [&] { return RenameIn(folder, copyName, destinationName, false); });
    if (error)
        DeleteIn(folder, copyName);
    return error;
}

DWORD CopyWhole(const std::string& source, const std::string& copyPath, const std::string& destination)
{
    FileHandle folder;
    if (const DWORD error = OpenFolder(FolderOf(FullPathOf(source)), folder))
        return error;
    return CopyWhole(folder.Get(), NameOf(source), NameOf(copyPath), NameOf(destination));
}

void KeepBackupCopy(HANDLE folder, const std::string& gameFilePath)
{
    const std::string fullPath = FullPathOf(gameFilePath);
    const std::string name = NameOf(fullPath);
    const std::optional<int> highest = HighestBackupNumberIn(folder, name);
    if (!highest)
        throw EFCreateError(BackupPathFor(fullPath), GetLastError());
    // Only the newest copy counts as "kept already": the same bytes in an older one would
    // leave a newer copy of other bytes to be restored in their place.
    if (*highest && HoldSameBytesIn(folder, name, NameOf(BackupPathNumbered(fullPath, *highest))))
        return;
    // The player's copies stay as they are; past the last number a switch refuses rather
    // than lose one.
    if (*highest >= kMaxBackupNumber)
        throw EFCreateError(BackupPathNumbered(fullPath, kMaxBackupNumber), ERROR_FILE_EXISTS,
                            FileRefusal::KeptCopiesFull);
    const std::string backup = BackupPathNumbered(fullPath, *highest + 1);
    if (const DWORD error = CopyWhole(folder, name, NameOf(BackupCopyPathFor(fullPath)), NameOf(backup)))
        throw EFCreateError(backup, error);
}

void KeepBackupCopy(const std::string& gameFilePath)
{
    const std::string fullPath = FullPathOf(gameFilePath);
    FileHandle folder;
    if (const DWORD error = OpenFolder(FolderOf(fullPath), folder))
        throw EFCreateError(BackupPathFor(fullPath), error);
    KeepBackupCopy(folder.Get(), fullPath);
}
