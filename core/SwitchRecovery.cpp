// SwitchRecovery.cpp: from the start-up call to the last side file, in the order it runs.
#include "SwitchRecovery.h"

#include "Errors.h"
#include "FileCopies.h"
#include "FileReach.h"
#include "GameFolderHold.h"
#include "PayloadStore.h"
#include "SideFiles.h"
#include "win32/FileRetry.h"
#include "win32/FolderFiles.h"
#include "win32/Handles.h"
#include "win32/Paths.h"

#include <cstring>

namespace {

// A row's files, each reached by its name through the folder they are in.
struct RowFiles {
    HANDLE folder;
    const JournalRow& row;

    std::string Game() const { return NameOf(row.gameFilePath); }
    std::string Kept() const { return NameOf(KeptPathFor(row.gameFilePath)); }
    std::string SourceCopy() const { return NameOf(row.sourceCopyPath); }
};

DWORD PutBack(const RowFiles& files, HMODULE module);

}  // namespace

void TryFinishInterruptedSwitch(const std::vector<std::string>& gameFiles) noexcept
{
    if (gameFiles.empty())
        return;
    try {
        // Opening the hold finishes; while another copy is switching, its side files are no
        // leftovers, and nothing is touched.
        const GameFolderHold hold({.gameFiles = gameFiles});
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
        const std::optional<std::vector<JournalRow>> rows = ReadJournal(folder, journal, gameFiles);
        if (!rows)
            throw EJournalUnreadable(FullPathOf(journal), GetLastError());
        if (const std::optional<RollBackFailure> failure = RollBack(folder, journal, *rows, module))
            throw EFCreateError(FullPathOf(failure->gameFilePath), failure->error);
    }
    DeleteSideFiles(gameFiles, folder);
}

std::optional<RollBackFailure> RollBack(HANDLE folder, const std::string& journalPath,
                                        const std::vector<JournalRow>& rows, HMODULE module)
{
    const std::string gameFolder = FolderOf(FullPathOf(journalPath));
    std::optional<RollBackFailure> failure;
    for (const JournalRow& row : rows) {
        const FileReach reach(folder, gameFolder, row.gameFilePath);
        DWORD error = reach.Error();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            error = 0;  // its folder is gone, and nothing of the row with it
        else if (!error) {
            const RowFiles files{reach.Folder(), row};
            error = PutBack(files, module);
        }
        if (error && !failure)
            failure = RollBackFailure{row.gameFilePath, error};
    }
    // A journal that stays would undo this again later, when the kept files are gone.
    if (!failure) {
        const DWORD error = DeleteInRetrying(folder, journalPath);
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
        const FileReach reach(folder, gameFolder, path);
        if (reach.Error())
            continue;  // no folder there: no side file either
        for (const std::string& side : {PreparedPathFor(path), KeptPathFor(path), BackupCopyPathFor(path)}) {
            // DeleteIn leaves a folder or a link of the same name alone.
            DeleteInRetrying(reach.Folder(), side);
        }
    }
}

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes of what stands at the name, or INVALID_FILE_ATTRIBUTES for nothing there or
// a name that cannot be looked at.
DWORD AttributesAt(HANDLE folder, const std::string& name)
{
    DWORD attributes = 0;
    return ReadAttributesAt(folder, name, attributes) ? INVALID_FILE_ATTRIBUTES : attributes;
}

bool IsThere(HANDLE folder, const std::string& name)
{
    return AttributesAt(folder, name) != INVALID_FILE_ATTRIBUTES;
}

// Opened for reading beside any other program that has the file open (an editor, a backup
// or sync client), whatever it shares, and never through a link: a file the recovery cannot
// open is one it cannot judge, never one it may take for the old version.
DWORD OpenToCompare(HANDLE folder, const std::string& name, FileHandle& file)
{
    return OpenFileIn(folder, name, GENERIC_READ, kShareAll, FileCheck::Itself, file);
}

bool CanBeRead(HANDLE folder, const std::string& name)
{
    FileHandle file;
    return !OpenToCompare(folder, name, file);
}

// True when both names lead to one file: a kept hard link of a game file that was never
// replaced.
bool AreOneFile(HANDLE folder, const std::string& first, const std::string& second)
{
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    // Opened for its attributes only, which no other program's sharing can refuse.
    const auto identify = [folder](const std::string& name, BY_HANDLE_FILE_INFORMATION& info) {
        FileHandle file;
        return !OpenFileIn(folder, name, FILE_READ_ATTRIBUTES, kShareAll, FileCheck::Itself, file) &&
               GetFileInformationByHandle(file.Get(), &info);
    };
    return identify(first, a) && identify(second, b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// The entry the game file holds (nullptr: none of ours); nullopt when it cannot be read.
std::optional<const char*> EntryInPlace(const RowFiles& files, HMODULE module)
{
    FileHandle file;
    if (OpenToCompare(files.folder, files.Game(), file))
        return std::nullopt;
    return MatchingEntryOf(file.Get(), module);
}

// Whether the game file holds the kept copy a restore put there: the same file (a hard
// link of it) or, on a drive without links, the same bytes. Only while that copy is still
// there: otherwise nothing can tell, and nothing is taken away.
bool HoldsRestoredCopy(const RowFiles& files)
{
    const DWORD copy = AttributesAt(files.folder, files.SourceCopy());
    return copy != INVALID_FILE_ATTRIBUTES && !(copy & FILE_ATTRIBUTE_DIRECTORY) &&
           (AreOneFile(files.folder, files.Game(), files.SourceCopy()) ||
            HoldSameBytesIn(files.folder, files.Game(), files.SourceCopy()));
}

// Whether the switch had put its file (or, for a removal, nothing; for a restore, the kept
// copy) in place of the row's game file when it stopped; nothing when the game file cannot be
// read to tell. The kept file is a hard link of the old file, or on a drive without links
// (FAT) a copy of it, so only the game file's own bytes tell a copy from a file that was never
// replaced.
std::optional<bool> IsReplaced(const RowFiles& files)
{
    const JournalRow& row = files.row;
    if (!row.sourceCopyPath.empty()) {
        if (AreOneFile(files.folder, files.Kept(), files.Game()))
            return false;  // the kept link of a file that was never replaced
        if (!IsThere(files.folder, files.Game()))
            return true;
        if (!AreOneFile(files.folder, files.Game(), files.SourceCopy()) && !CanBeRead(files.folder, files.Game()))
            return std::nullopt;  // unreadable now: cannot tell
        // A restore only runs where the copy differs from the file in place, so the copy's
        // bytes in place mean the restore got there.
        return HoldsRestoredCopy(files);
    }
    if (row.entryName.empty())
        return !AreOneFile(files.folder, files.Kept(), files.Game());  // a removal
    if (!IsThere(files.folder, files.Game()))
        return true;  // gone: the old file must come back
    if (AreOneFile(files.folder, files.Kept(), files.Game()))
        return false;  // the kept link of a file that was never replaced
    if (!CanBeRead(files.folder, files.Game()))
        return std::nullopt;
    // Only the old file's own bytes in place (its kept copy on a drive without links) say it
    // was never replaced. Anything else gives way to the old file: the new entry, and also
    // what is left of it where a drive lost its bytes in a power cut after the rename (one
    // that does not honour the flush), which matches no entry.
    return !HoldSameBytesIn(files.folder, files.Game(), files.Kept());
}

// What a drive that did not honour the flush can leave of the entry the switch put in place,
// after a power cut: nothing, zeros, or a part of it; nothing when the file cannot be read.
std::optional<bool> IsWhatIsLeftOfEntry(const RowFiles& files, HMODULE module)
{
    PayloadEntry entry;
    try {
        entry = FindPayloadEntry(kPayloadType, files.row.entryName.c_str(), module);
    } catch (const EResNotFound&) {
        return false;  // no entry of ours by that name: whatever is there is not ours
    }
    FileHandle file;
    LARGE_INTEGER size{};
    if (OpenToCompare(files.folder, files.Game(), file) || !GetFileSizeEx(file.Get(), &size))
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
DWORD KeepWhatIsNotOurs(const RowFiles& files, HMODULE module)
{
    const JournalRow& row = files.row;
    if (!IsThere(files.folder, files.Game()))
        return 0;  // nothing there
    if (!row.sourceCopyPath.empty()) {
        if (HoldsRestoredCopy(files))
            return 0;
    } else if (!row.entryName.empty()) {
        const std::optional<const char*> holds = EntryInPlace(files, module);
        if (!holds)
            return ERROR_SHARING_VIOLATION;  // cannot tell: the journal stays for a later start
        if (*holds && row.entryName == *holds)
            return 0;
        const std::optional<bool> isLeft = IsWhatIsLeftOfEntry(files, module);
        if (!isLeft)
            return ERROR_SHARING_VIOLATION;
        if (*isLeft)
            return 0;
    }
    try {
        KeepBackupCopy(files.folder, row.gameFilePath);
        return 0;
    } catch (const EFCreateError& failure) {
        return failure.SystemError() ? failure.SystemError() : ERROR_FILE_EXISTS;
    }
}

// Takes away a file the switch created, if it is still the one the switch wrote.
DWORD RemoveCreatedFile(const RowFiles& files, HMODULE module)
{
    const JournalRow& row = files.row;
    if (!row.sourceCopyPath.empty()) {
        // The player's file stays whole in its kept copy; without that copy, the file in
        // place is its last whole copy and stays.
        if (!HoldsRestoredCopy(files))
            return 0;
    } else {
        if (!IsThere(files.folder, files.Game()))
            return 0;  // gone already
        const std::optional<const char*> holds = EntryInPlace(files, module);
        if (!holds)
            return ERROR_SHARING_VIOLATION;  // cannot tell: the journal stays for a later start
        if (!*holds || row.entryName != *holds)
            return 0;  // the player's own file since: not ours to remove
    }
    const DWORD error = DeleteInRetrying(files.folder, row.gameFilePath);
    return error == ERROR_FILE_NOT_FOUND ? 0 : error;
}

// One row back as it was before the switch.
DWORD PutBack(const RowFiles& files, HMODULE module)
{
    const JournalRow& row = files.row;
    const DWORD keptAttributes = AttributesAt(files.folder, files.Kept());
    // Only a file goes back: a folder of that name is none of ours. A game file that was not
    // replaced yet is back already; its kept file is a side file.
    if (keptAttributes != INVALID_FILE_ATTRIBUTES && !(keptAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        const std::optional<bool> isReplaced = IsReplaced(files);
        if (!isReplaced)
            return ERROR_SHARING_VIOLATION;
        const std::string kept = KeptPathFor(row.gameFilePath);
        if (!*isReplaced) {
            DeleteInRetrying(files.folder, kept);
            return 0;
        }
        if (const DWORD error = KeepWhatIsNotOurs(files, module))
            return error;
        return RenameInRetrying(files.folder, kept, row.gameFilePath, true);
    }
    if (!row.didExist)
        return RemoveCreatedFile(files, module);
    return 0;
}

}  // namespace
