// SwitchJournal.cpp: writing and reading the record of a switch in progress.
#include "SwitchJournal.h"

#include "SideFiles.h"
#include "win32/FileRetry.h"
#include "win32/Handles.h"
#include "win32/Paths.h"

#include <algorithm>
#include <cstring>

namespace {

// Names and entries are split by a character no file name may hold.
constexpr char kEntrySeparator = '|';
// A restore's row names the kept copy after another such character. A program that knows
// no restore reads the whole line as one name, which is no game file, and refuses it.
constexpr char kCopySeparator = '>';

// The row's file as the journal names it: by name inside the journal's folder.
std::string RecordedNameOf(const std::string& journalPath, const std::string& gameFilePath)
{
    const std::string folder = FolderOf(journalPath);
    const bool isBeside = lstrcmpiA(FolderOf(gameFilePath).c_str(), folder.c_str()) == 0;
    return isBeside ? NameOf(gameFilePath) : gameFilePath;
}

// One line as WriteJournal writes it, with the file as the line names it; nothing for a
// line of no row (zeros where a power cut lost the journal's bytes).
std::optional<JournalRow> ParseLine(const std::string& line)
{
    if (line.size() < 3 || (line[0] != '0' && line[0] != '1') || line[1] != ' ')
        return std::nullopt;
    const size_t copySeparator = line.find(kCopySeparator);
    const size_t separator = copySeparator != std::string::npos ? copySeparator : line.find(kEntrySeparator);
    const std::string name = line.substr(2, separator == std::string::npos ? std::string::npos : separator - 2);
    const std::string after = separator == std::string::npos ? std::string() : line.substr(separator + 1);
    if (copySeparator != std::string::npos)
        return JournalRow{name, line[0] == '1', "", after};
    return JournalRow{name, line[0] == '1', after};
}

}  // namespace

std::string JournalPathFor(const std::string& gameFolder)
{
    return gameFolder + "trobelin.jnl";
}

bool WriteJournal(const std::string& journalPath, const std::vector<JournalRow>& rows)
{
    // "1 Empires2.exe|TESTFILE2" per line: whether the file existed, its name in the folder,
    // and the entry written there; for a restore "1 Empires2.exe>Empires2.exe.2.bak", the
    // kept copy beside it that is put there.
    std::string text;
    for (const JournalRow& row : rows) {
        text.append(row.didExist ? "1 " : "0 ").append(RecordedNameOf(journalPath, row.gameFilePath));
        if (!row.sourceCopyPath.empty())
            text.append(1, kCopySeparator).append(NameOf(row.sourceCopyPath));
        else if (!row.entryName.empty())
            text.append(1, kEntrySeparator).append(row.entryName);
        text.append("\r\n");
    }
    FileHandle file;
    // The last switch's journal may still be open in a scanner, its name not yet free.
    const DWORD openError = RetryWhileHeld({&journalPath}, [&] {
        file = FileHandle(CreateFileA(journalPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        return file.IsValid() ? 0 : GetLastError();
    });
    if (openError) {
        SetLastError(openError);
        return false;
    }
    DWORD written = 0;
    const bool isWritten = WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                           written == text.size();
    // Without the flush a crash could leave the replaced files and no record of them.
    if (isWritten && FlushFileBuffers(file.Get()) && file.Close())
        return true;
    // A full disk can report success with a short count and no error.
    const DWORD error = GetLastError() ? GetLastError() : ERROR_DISK_FULL;
    file.Close();
    DeleteFileA(journalPath.c_str());
    SetLastError(error);
    return false;
}

namespace {

std::optional<std::string> ReadJournalText(const std::string& journalPath)
{
    FileHandle file(CreateFileA(journalPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid())
        return std::nullopt;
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
bool IsCutBeforeAnyChange(const std::vector<std::string>& knownGameFiles)
{
    return std::none_of(knownGameFiles.begin(), knownGameFiles.end(), [](const std::string& path) {
        return GetFileAttributesA(KeptPathFor(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    });
}

}  // namespace

std::optional<std::vector<JournalRow>> ReadJournal(const std::string& journalPath,
                                                   const std::vector<std::string>& knownGameFiles)
{
    const std::optional<std::string> text = ReadJournalText(journalPath);
    if (!text)
        return std::nullopt;
    std::vector<JournalRow> rows;
    for (size_t start = 0; start < text->size();) {
        // Every row ends in its line break. A last line without one was cut by a power cut
        // before the journal reached the disk, and so before any game file was touched:
        // there is nothing of it to undo.
        const size_t end = text->find("\r\n", start);
        if (end == std::string::npos) {
            if (!IsCutBeforeAnyChange(knownGameFiles)) {
                SetLastError(ERROR_INVALID_DATA);
                return std::nullopt;
            }
            break;
        }
        const std::optional<JournalRow> recorded = ParseLine(text->substr(start, end - start));
        start = end + 2;
        if (!recorded)
            continue;
        const std::optional<JournalRow> row = TrustedRow(*recorded, journalPath, knownGameFiles);
        if (!row)
            return std::nullopt;
        rows.push_back(*row);
    }
    return rows;
}
