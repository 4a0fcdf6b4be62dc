// SwitchRecovery.cpp: from the start-up call to the last side file, in the order it runs.
#include "SwitchRecovery.h"

#include "Errors.h"
#include "FileCopies.h"
#include "PayloadStore.h"
#include "SideFiles.h"
#include "SwitchLock.h"
#include "win32/FileRetry.h"
#include "win32/FolderFiles.h"
#include "win32/Handles.h"
#include "win32/Paths.h"

#include <cstring>

namespace {

std::optional<bool> IsReplaced(const JournalRow& row, const std::string& kept);
DWORD KeepWhatIsNotOurs(const JournalRow& row, HMODULE module);
DWORD RemoveCreatedFile(const JournalRow& row, HMODULE module);

}  // namespace

void TryFinishInterruptedSwitch(const std::vector<std::string>& gameFiles, const SwitchLock* heldLock) noexcept
{
    if (gameFiles.empty())
        return;
    try {
        // While another copy is switching, its side files are no leftovers: leave them.
        std::optional<SwitchLock> ownLock;
        if (!heldLock || !heldLock->IsHeld())
            ownLock.emplace(FolderOf(gameFiles.front()), 0, WaitingFunction{}, PathCheck{.gameFiles = gameFiles});
        const SwitchLock* lock = ownLock ? &*ownLock : heldLock;
        if (lock->IsHeld())
            FinishInterruptedSwitch(gameFiles, GetModuleHandleA(nullptr), lock->Folder());
    } catch (...) {
        // The next switch tries again and shows the reason.
    }
}

void FinishInterruptedSwitch(const std::vector<std::string>& gameFiles, HMODULE module, HANDLE folder)
{
    if (gameFiles.empty() || !folder)
        return;  // no folder: nothing was left in it
    const std::string journal = JournalPathFor(FolderOf(gameFiles.front()));
    DWORD attributes = 0;
    if (!ReadAttributesAt(folder, NameOf(journal), attributes) && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // Killed while replacing: the kept files are the old game; put them back.
        const std::optional<std::vector<JournalRow>> rows = ReadJournal(journal, gameFiles);
        if (!rows)
            throw EJournalUnreadable(FullPathOf(journal), GetLastError());
        if (const std::optional<RollBackFailure> failure = RollBack(journal, *rows, module))
            throw EFCreateError(FullPathOf(failure->gameFilePath), failure->error);
    }
    DeleteSideFiles(gameFiles, folder);
}

std::optional<RollBackFailure> RollBack(const std::string& journalPath, const std::vector<JournalRow>& rows,
                                        HMODULE module)
{
    std::optional<RollBackFailure> failure;
    for (const JournalRow& row : rows) {
        const std::string kept = KeptPathFor(row.gameFilePath);
        const DWORD keptAttributes = GetFileAttributesA(kept.c_str());
        DWORD error = 0;
        // Only a file goes back: Wine would move a folder of that name over the game file. A
        // game file that was not replaced yet is back already; its kept file is a side file.
        if (keptAttributes != INVALID_FILE_ATTRIBUTES && !(keptAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            const std::optional<bool> isReplaced = IsReplaced(row, kept);
            if (!isReplaced) {
                error = ERROR_SHARING_VIOLATION;
            } else if (*isReplaced) {
                error = KeepWhatIsNotOurs(row, module);
                if (!error)
                    error = MoveFileRetrying(kept, row.gameFilePath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            } else {
                DeleteFileRetrying(kept);
            }
        }
        else if (!row.didExist)
            error = RemoveCreatedFile(row, module);
        if (error && !failure)
            failure = RollBackFailure{row.gameFilePath, error};
    }
    // A journal that stays would undo this again later, when the kept files are gone.
    if (!failure) {
        const DWORD error = DeleteFileRetrying(journalPath);
        if (error && error != ERROR_FILE_NOT_FOUND)
            failure = RollBackFailure{journalPath, error};
    }
    return failure;
}

void DeleteSideFiles(const std::vector<std::string>& gameFiles, HANDLE folder)
{
    if (gameFiles.empty())
        return;
    const std::string gameFolder = FolderOf(FullPathOf(gameFiles.front()));
    for (const std::string& path : gameFiles) {
        const bool isInHeldFolder = folder && lstrcmpiA(FolderOf(FullPathOf(path)).c_str(), gameFolder.c_str()) == 0;
        for (const std::string& side : {PreparedPathFor(path), KeptPathFor(path), BackupCopyPathFor(path)}) {
            // DeleteIn, like DeleteFileA, leaves a folder of the same name alone.
            if (isInHeldFolder)
                RetryWhileHeld({&side}, [&] { return DeleteIn(folder, NameOf(side)); });
            else
                DeleteFileRetrying(side);
        }
    }
}

namespace {

// True when both names lead to one file: a kept hard link of a game file that was never
// replaced.
bool AreOneFile(const std::string& first, const std::string& second)
{
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    // Opened for no access at all, which no other program's sharing can refuse.
    const auto identify = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
        FileHandle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
        return file.IsValid() && GetFileInformationByHandle(file.Get(), &info);
    };
    return identify(first, a) && identify(second, b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// Opened for reading beside any other program that has the file open (an editor, a backup
// or sync client), whatever it shares: a file the recovery cannot open is one it cannot
// judge, never one it may take for the old version.
FileHandle OpenToCompare(const std::string& path)
{
    return FileHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

// The entry the game file holds (nullptr: none of ours); nullopt when it cannot be read.
std::optional<const char*> EntryInPlace(const std::string& path, HMODULE module)
{
    const FileHandle file = OpenToCompare(path);
    if (!file.IsValid())
        return std::nullopt;
    return MatchingEntryOf(file.Get(), module);
}

// Whether the game file holds the kept copy a restore put there: the same file (a hard
// link of it) or, on a drive without links, the same bytes. Only while that copy is still
// there: otherwise nothing can tell, and nothing is taken away.
bool HoldsRestoredCopy(const JournalRow& row)
{
    return FileExists(row.sourceCopyPath) &&
           (AreOneFile(row.gameFilePath, row.sourceCopyPath) || HoldSameBytes(row.gameFilePath, row.sourceCopyPath));
}

// Whether the switch had put its file (or, for a removal, nothing; for a restore, the kept
// copy) in place of the row's game file when it stopped; nothing when the game file cannot be read to tell. The kept file is
// a hard link of the old file, or on a drive without links (FAT) a copy of it, so only the
// game file's own bytes tell a copy from a file that was never replaced.
std::optional<bool> IsReplaced(const JournalRow& row, const std::string& kept)
{
    if (!row.sourceCopyPath.empty()) {
        if (AreOneFile(kept, row.gameFilePath))
            return false;  // the kept link of a file that was never replaced
        if (GetFileAttributesA(row.gameFilePath.c_str()) == INVALID_FILE_ATTRIBUTES)
            return true;
        if (!AreOneFile(row.gameFilePath, row.sourceCopyPath) && !OpenToCompare(row.gameFilePath).IsValid())
            return std::nullopt;  // unreadable now: cannot tell
        // A restore only runs where the copy differs from the file in place, so the copy's
        // bytes in place mean the restore got there.
        return HoldsRestoredCopy(row);
    }
    if (row.entryName.empty())
        return !AreOneFile(kept, row.gameFilePath);  // a removal
    const DWORD attributes = GetFileAttributesA(row.gameFilePath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;  // gone: the old file must come back
    if (AreOneFile(kept, row.gameFilePath))
        return false;  // the kept link of a file that was never replaced
    if (!OpenToCompare(row.gameFilePath).IsValid())
        return std::nullopt;
    // Only the old file's own bytes in place (its kept copy on a drive without links) say it
    // was never replaced. Anything else gives way to the old file: the new entry, and also
    // what is left of it where a drive lost its bytes in a power cut after the rename (one
    // that does not honour the flush), which matches no entry.
    return !HoldSameBytes(row.gameFilePath, kept);
}

// What a drive that did not honour the flush can leave of the entry the switch put in place,
// after a power cut: nothing, zeros, or a part of it; nothing when the file cannot be read.
std::optional<bool> IsWhatIsLeftOfEntry(const std::string& path, const char* entryName, HMODULE module)
{
    PayloadEntry entry;
    try {
        entry = FindPayloadEntry(kPayloadType, entryName, module);
    } catch (const EResNotFound&) {
        return false;  // no entry of ours by that name: whatever is there is not ours
    }
    const FileHandle file = OpenToCompare(path);
    LARGE_INTEGER size{};
    if (!file.IsValid() || !GetFileSizeEx(file.Get(), &size))
        return std::nullopt;
    if (size.QuadPart > entry.size)
        return false;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return std::nullopt;
    return bytes.find_first_not_of('\0') == std::string::npos ||
           std::memcmp(bytes.data(), entry.bytes, bytes.size()) == 0;
}

// What stands in place of a replaced game file before the old one goes back: the switch's
// own file, or something the player, an installer or another patch put there since, which
// is kept as a numbered .bak first, as a switch keeps a file that is not ours.
DWORD KeepWhatIsNotOurs(const JournalRow& row, HMODULE module)
{
    if (GetFileAttributesA(row.gameFilePath.c_str()) == INVALID_FILE_ATTRIBUTES)
        return 0;  // nothing there
    if (!row.sourceCopyPath.empty()) {
        if (HoldsRestoredCopy(row))
            return 0;
    } else if (!row.entryName.empty()) {
        const std::optional<const char*> holds = EntryInPlace(row.gameFilePath, module);
        if (!holds)
            return ERROR_SHARING_VIOLATION;  // cannot tell: the journal stays for a later start
        if (*holds && row.entryName == *holds)
            return 0;
        const std::optional<bool> isLeft = IsWhatIsLeftOfEntry(row.gameFilePath, row.entryName.c_str(), module);
        if (!isLeft)
            return ERROR_SHARING_VIOLATION;
        if (*isLeft)
            return 0;
    }
    try {
        KeepBackupCopy(row.gameFilePath);
        return 0;
    } catch (const EFCreateError& failure) {
        return failure.SystemError() ? failure.SystemError() : ERROR_FILE_EXISTS;
    }
}

// Takes away a file the switch created, if it is still the one the switch wrote.
DWORD RemoveCreatedFile(const JournalRow& row, HMODULE module)
{
    if (!row.sourceCopyPath.empty()) {
        // The player's file stays whole in its kept copy; without that copy, the file in
        // place is its last whole copy and stays.
        if (!HoldsRestoredCopy(row))
            return 0;
    } else {
        if (GetFileAttributesA(row.gameFilePath.c_str()) == INVALID_FILE_ATTRIBUTES)
            return 0;  // gone already
        const std::optional<const char*> holds = EntryInPlace(row.gameFilePath, module);
        if (!holds)
            return ERROR_SHARING_VIOLATION;  // cannot tell: the journal stays for a later start
        if (!*holds || row.entryName != *holds)
            return 0;  // the player's own file since: not ours to remove
    }
    const DWORD error = DeleteFileRetrying(row.gameFilePath);
    return error == ERROR_FILE_NOT_FOUND ? 0 : error;
}

}  // namespace
