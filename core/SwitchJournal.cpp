// SwitchJournal.cpp: writing, reading and undoing the record of a switch in progress.
#include "SwitchJournal.h"

#include "Handles.h"
#include "SideFiles.h"

#include <algorithm>

std::string JournalPathFor(const std::string& gameFolder)
{
    return gameFolder + "trobelin.jnl";
}

bool WriteJournal(const std::string& journalPath, const std::vector<JournalRow>& rows)
{
    // "1 Empires2.exe" per line: whether the file existed, and its name in the folder.
    std::string text;
    for (const JournalRow& row : rows)
        text.append(row.didExist ? "1 " : "0 ").append(NameOf(row.gameFilePath)).append("\r\n");
    FileHandle file(CreateFileA(journalPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
    if (!file.IsValid())
        return false;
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

std::optional<std::vector<JournalRow>> ReadJournal(const std::string& journalPath,
                                                   const std::vector<std::string>& knownGameFiles)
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
    const std::string text(buffer, read);

    std::vector<JournalRow> rows;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        // A line cut short can only come from a run killed while writing the journal, before
        // it replaced anything: there is nothing of it to undo.
        if (line.size() < 3 || (line[0] != '0' && line[0] != '1') || line[1] != ' ')
            continue;
        const std::string name = line.substr(2);
        const auto known = std::find_if(knownGameFiles.begin(), knownGameFiles.end(), [&](const std::string& path) {
            return lstrcmpiA(NameOf(path).c_str(), name.c_str()) == 0;
        });
        if (known == knownGameFiles.end()) {
            // Undoing part of a switch would mix two versions: leave it all for a caller
            // that knows every file.
            SetLastError(ERROR_INVALID_DATA);
            return std::nullopt;
        }
        rows.push_back({*known, line[0] == '1'});
    }
    return rows;
}

std::optional<RollBackFailure> RollBack(const std::string& journalPath, const std::vector<JournalRow>& rows)
{
    std::optional<RollBackFailure> failure;
    for (const JournalRow& row : rows) {
        const std::string kept = KeptPathFor(row.gameFilePath);
        const DWORD keptAttributes = GetFileAttributesA(kept.c_str());
        BOOL isBack = TRUE;
        // Only a file goes back: Wine would move a folder of that name over the game file.
        if (keptAttributes != INVALID_FILE_ATTRIBUTES && !(keptAttributes & FILE_ATTRIBUTE_DIRECTORY))
            isBack = MoveFileExA(kept.c_str(), row.gameFilePath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        else if (!row.didExist)
            isBack = DeleteFileA(row.gameFilePath.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
        if (!isBack && !failure)
            failure = RollBackFailure{row.gameFilePath, GetLastError()};
    }
    // A journal that stays would undo this again later, when the kept files are gone.
    if (!failure && !DeleteFileA(journalPath.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
        failure = RollBackFailure{journalPath, GetLastError()};
    return failure;
}
