// SwitchJournal.cpp: writing and reading the record of a switch in progress.
#include "SwitchJournal.h"

#include "FileReach.h"
#include "SideFiles.h"
#include "win32/FileRetry.h"
#include "win32/FolderFiles.h"
#include "win32/Handles.h"
#include "win32/Paths.h"

#include <algorithm>
#include <cstring>

namespace {

// The row's file as the journal names it: by name inside the journal's folder.
std::string RecordedNameOf(const std::string& journalPath, const std::string& gameFilePath)
{
    const std::string folder = FolderOf(journalPath);
    const bool isBeside = lstrcmpiA(FolderOf(gameFilePath).c_str(), folder.c_str()) == 0;
    return isBeside ? NameOf(gameFilePath) : gameFilePath;
}

}  // namespace

std::string JournalPathFor(const std::string& gameFolder)
{
    return gameFolder + "trobelin.jnl";
}

bool WriteJournal(const std::string& journalPath, const std::vector<JournalRow>& rows)
{
    FileHandle folder;
    if (const DWORD error = OpenFolder(FolderOf(FullPathOf(journalPath)), folder)) {
        SetLastError(error);
        return false;
    }
    return WriteJournal(folder.Get(), journalPath, rows);
}

bool WriteJournal(HANDLE folder, const std::string& journalPath, const std::vector<JournalRow>& rows)
{
    // A restore's kept copy lies beside its game file, and is recorded by its name.
    std::vector<JournalRow> recorded;
    for (const JournalRow& row : rows)
        recorded.push_back({RecordedNameOf(journalPath, row.gameFilePath), row.didExist, row.entryName,
                            row.sourceCopyPath.empty() ? "" : NameOf(row.sourceCopyPath)});
    const std::string text = FormatJournalText(recorded);
    FileHandle file;
    // The last switch's journal may still be open in a scanner, its name not yet free.
    const std::string name = NameOf(journalPath);
    const DWORD openError = RetryWhileHeld({&journalPath}, [&] {
        return CreateNewFileIn(folder, name, GENERIC_WRITE | DELETE, 0, FILE_ATTRIBUTE_NORMAL, file);
    });
    if (openError) {
        SetLastError(openError);
        return false;
    }
    SetLastError(0);
    DWORD written = 0;
    const bool isWritten = WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                           written == text.size();
    // Without the flush a crash could leave the replaced files and no record of them.
    if (isWritten && FlushFileBuffers(file.Get()) && file.Close())
        return true;
    // A full disk can report success with a short count and no error.
    const DWORD error = GetLastError() ? GetLastError() : ERROR_DISK_FULL;
    if (file.IsValid())
        DeleteOpenFile(file.Get());  // the very file made here, whatever its name leads to now
    file.Close();
    SetLastError(error);
    return false;
}

namespace {

std::optional<std::string> ReadJournalText(HANDLE folder, const std::string& journalPath)
{
    FileHandle file;
    if (const DWORD error = OpenFileIn(folder, NameOf(journalPath), GENERIC_READ, FILE_SHARE_READ, FileCheck::Itself, file)) {
        SetLastError(error);
        return std::nullopt;
    }
    char buffer[1024];
    DWORD read = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr))
        return std::nullopt;  // unread is not empty: its kept files would be thrown away
    if (read == sizeof buffer) {
        SetLastError(ERROR_INVALID_DATA);  // ours holds three short lines
        return std::nullopt;
    }
    return std::string(buffer, read);
}

std::optional<JournalRow> Untrusted()
{
    SetLastError(ERROR_INVALID_DATA);
    return std::nullopt;
}

// The row as the switch wrote it, with its files' full paths; nothing, with
// ERROR_INVALID_DATA, for a row no switch of these game files writes.
std::optional<JournalRow> TrustedRow(const JournalRow& recorded, const std::string& journalPath,
                                     const std::vector<std::string>& knownGameFiles)
{
    const auto known = std::find_if(knownGameFiles.begin(), knownGameFiles.end(), [&](const std::string& path) {
        return lstrcmpiA(RecordedNameOf(journalPath, path).c_str(), recorded.gameFilePath.c_str()) == 0;
    });
    // Undoing part of a switch would mix two versions: leave it all for a caller that knows
    // every file.
    if (known == knownGameFiles.end())
        return Untrusted();
    // A file a switch creates always comes with what was written there: without it, going
    // back could not tell that file from the player's own.
    if (!recorded.didExist && recorded.entryName.empty() && recorded.sourceCopyPath.empty())
        return Untrusted();
    if (recorded.sourceCopyPath.empty())
        return JournalRow{*known, recorded.didExist, recorded.entryName};
    // Only a kept copy of that very file, beside it: never a path, never another name.
    const bool isBeside = lstrcmpiA(FolderOf(*known).c_str(), FolderOf(journalPath).c_str()) == 0;
    if (!isBeside || !IsBackupCopyName(NameOf(*known), recorded.sourceCopyPath))
        return Untrusted();
    return JournalRow{*known, recorded.didExist, recorded.entryName, FolderOf(*known) + recorded.sourceCopyPath};
}

// Whether a journal whose last line was cut may be read without it. It is written in one go
// and flushed before any game file is kept aside or replaced, so a power cut before that
// flush leaves no kept file. A kept file beside a game file says that the flush did not hold
// (a drive that ignores it): the cut row may then name a file already replaced, and nothing
// may be undone or thrown away on the journal's word.
bool IsCutBeforeAnyChange(HANDLE folder, const std::string& journalPath,
                           const std::vector<std::string>& knownGameFiles)
{
    const std::string gameFolder = FolderOf(FullPathOf(journalPath));
    return std::none_of(knownGameFiles.begin(), knownGameFiles.end(), [&](const std::string& path) {
        const FileReach reach(folder, gameFolder, path);
        DWORD attributes = 0;
        return !reach.Error() && !ReadAttributesAt(reach.Folder(), NameOf(KeptPathFor(path)), attributes);
    });
}

}  // namespace

std::optional<std::vector<JournalRow>> ReadJournal(HANDLE folder, const std::string& journalPath,
                                                   const std::vector<std::string>& knownGameFiles)
{
    const std::optional<std::string> text = ReadJournalText(folder, journalPath);
    if (!text)
        return std::nullopt;
    const JournalText parsed = ParseJournalText(*text);
    std::vector<JournalRow> rows;
    for (const JournalRow& recorded : parsed.recordedRows) {
        const std::optional<JournalRow> row = TrustedRow(recorded, journalPath, knownGameFiles);
        if (!row)
            return std::nullopt;
        rows.push_back(*row);
    }
    // A last line without its line break was cut by a power cut before the journal reached
    // the disk, and so before any game file was touched: there is nothing of it to undo.
    if (parsed.isLastLineCut && !IsCutBeforeAnyChange(folder, journalPath, knownGameFiles)) {
        SetLastError(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    return rows;
}
