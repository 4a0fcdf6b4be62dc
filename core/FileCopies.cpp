// FileCopies.cpp: copies that are whole before they take their name.
#include "FileCopies.h"

#include "Errors.h"
#include "SideFiles.h"
#include "win32/BoundFunction.h"
#include "win32/FileRetry.h"
#include "win32/Handles.h"
#include "win32/Paths.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// A path for the wide file functions; past MAX_PATH with the prefix that lifts the limit.
std::wstring WidePath(const std::string& fullPath)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, fullPath.c_str(), -1, nullptr, 0);
    std::wstring wide(length > 0 ? static_cast<size_t>(length - 1) : 0, L'\0');
    MultiByteToWideChar(CP_ACP, 0, fullPath.c_str(), -1, wide.data(), length);
    if (wide.size() < MAX_PATH)
        return wide;
    if (wide.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + wide.substr(2);
    return L"\\\\?\\" + wide;
}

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

// What NtQueryInformationFile gives for FileBasicInformation (class 4); every Windows has it.
struct BasicFileTimes {
    LARGE_INTEGER creationTime, lastAccessTime, lastWriteTime, changeTime;
    ULONG fileAttributes;
};
struct IoStatus {
    ULONG_PTR status;
    ULONG_PTR information;
};
using QueryInformationFileFunction = LONG(NTAPI*)(HANDLE, IoStatus*, void*, ULONG, int);
constexpr int kFileBasicInformation = 4;

// When a copy was kept. It is made by copying the player's file to a side name and renaming
// it, so the later of its creation time (the copy's birth on Windows) and its change time
// (the rename) is that moment. Neither alone will do: Wine reports a file's last write as its
// creation time, and CopyFile carries that over from the player's file, however old.
std::optional<ULONGLONG> KeptTimeOf(const std::wstring& path)
{
    FileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.IsValid() || !GetFileInformationByHandle(file.Get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    ULONGLONG kept = (static_cast<ULONGLONG>(info.ftCreationTime.dwHighDateTime) << 32) | info.ftCreationTime.dwLowDateTime;
    static QueryInformationFileFunction query = nullptr;
    static const bool hasQuery = BindFunction(GetModuleHandleA("ntdll.dll"), "NtQueryInformationFile", query);
    BasicFileTimes times{};
    IoStatus status{};
    if (hasQuery && query(file.Get(), &status, &times, sizeof times, kFileBasicInformation) >= 0)
        kept = std::max(kept, static_cast<ULONGLONG>(times.changeTime.QuadPart));
    return kept;
}

}  // namespace

bool HoldSameBytes(const std::string& first, const std::string& second)
{
    return HoldSameBytes(WidePath(FullPathOf(first)), WidePath(FullPathOf(second)));
}

std::optional<std::string> NewestBackupCopyOf(const std::string& gameFilePath)
{
    const std::string fullPath = FullPathOf(gameFilePath);
    const std::string gameFileName = NameOf(fullPath);
    // One look at the folder rather than one per possible name: the window asks each time
    // its system menu opens.
    WIN32_FIND_DATAW found{};
    const FindHandle search(FindFirstFileW(WidePath(fullPath + "*.bak").c_str(), &found));
    std::optional<std::string> newest;
    ULONGLONG newestTime = 0;
    int newestNumber = 0;
    for (bool isFound = search.IsValid(); isFound; isFound = FindNextFileW(search.Get(), &found) != FALSE) {
        const int number = BackupNumberOf(gameFileName, NarrowName(found.cFileName));
        const std::string backup = BackupPathNumbered(fullPath, number);
        const std::optional<ULONGLONG> kept = number ? KeptTimeOf(WidePath(backup)) : std::nullopt;
        // Copies are kept at the first free number, so a later one may have a lower number;
        // a tie (a coarse clock) goes to the higher number, the later of two made at once.
        if (kept && (!newest || *kept > newestTime || (*kept == newestTime && number > newestNumber))) {
            newest = backup;
            newestTime = *kept;
            newestNumber = number;
        }
    }
    return newest;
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
        const std::wstring from = WidePath(copyPath);
        const std::wstring to = WidePath(destination);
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
    const std::wstring source = WidePath(fullPath);
    for (int number = 1; number <= kMaxBackupNumber; ++number) {
        const std::string backup = BackupPathNumbered(fullPath, number);
        const std::wstring wideBackup = WidePath(backup);
        if (GetFileAttributesW(wideBackup.c_str()) != INVALID_FILE_ATTRIBUTES) {
            if (HoldSameBytes(source, wideBackup))
                return;
            continue;  // the player's first file stays as it is
        }
        if (const DWORD error = CopyWhole(gameFilePath, BackupCopyPathFor(gameFilePath), backup))
            throw EFCreateError(backup, error);
        return;
    }
    throw EFCreateError(BackupPathNumbered(fullPath, kMaxBackupNumber), ERROR_FILE_EXISTS);
}
