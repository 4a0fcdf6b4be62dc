// GameFileSwitch.cpp: prepare every file, then replace them in order behind a journal.
#include "GameFileSwitch.h"

#include "Errors.h"
#include "FileCopies.h"
#include "FileRetry.h"
#include "Handles.h"
#include "Paths.h"
#include "SideFiles.h"
#include "SwitchJournal.h"
#include "SwitchLock.h"
#include "SwitchRecovery.h"

#include <cstring>

namespace {

// How long a switch waits for another copy of the program to finish its own: a switch takes
// milliseconds, so only a hung copy makes this one give up.
constexpr DWORD kSwitchLockWaitMs = 30000;

// The attributes a replaced file carries over; read-only never gets this far. The archive
// bit is always set, as any write sets it, so that backup programs see the change.
constexpr DWORD kCarriedAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// One game file of a switch and what it needs.
struct PlannedFile {
    const GameFileChange* change = nullptr;
    std::string fullPath;
    PayloadEntry entry;                        // writes only
    DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;  // for the new file
    bool didExist = false;
    bool isForeign = false;  // exists and holds none of the entries
    bool isChanging = false;

    const std::string& Path() const { return change->path; }
    bool IsRemoval() const { return change->entryName == nullptr; }
};

// Refuses a file for the reasons Windows would give for the target itself, before anything
// is created: a folder in its place, a read-only file, a missing folder, a file held open
// (the running game). The open neither truncates nor keeps the file.
void CheckTarget(const PlannedFile& file, DWORD attributes)
{
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (file.IsRemoval())
            return;  // no file there to take away
        throw EFCreateError(file.fullPath, ERROR_ACCESS_DENIED, true);
    }
    // Replacing by rename would slip past a read-only target (and Wine run as root lets any
    // open for writing through), so the bit is checked here. The program clears it at start:
    // set now, it was set again on purpose if this user could clear it, and otherwise it
    // stays for lack of rights (a CD's file under Program Files), which an administrator has.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        const bool canChangeAttributes = SetFileAttributesA(file.Path().c_str(), attributes) != FALSE;
        throw EFCreateError(file.fullPath, ERROR_ACCESS_DENIED, canChangeAttributes);
    }
    if (file.IsRemoval())
        return;
    const DWORD error = RetryWhileHeld({&file.Path()}, [&] {
        FileHandle probe(CreateFileA(file.Path().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        const DWORD openError = probe.IsValid() ? 0 : GetLastError();
        return openError == ERROR_FILE_NOT_FOUND ? 0 : openError;
    });
    if (error)
        throw EFCreateError(file.fullPath, error);
}

// Deletes the prepared files of a switch that did not get them into place.
class PreparedFiles {
public:
    PreparedFiles() = default;
    PreparedFiles(const PreparedFiles&) = delete;
    PreparedFiles& operator=(const PreparedFiles&) = delete;
    ~PreparedFiles()
    {
        for (const std::string& path : m_paths)
            DeleteFileRetrying(path);
    }
    void Add(const std::string& path) { m_paths.push_back(path); }
    void Forget(const std::string& path) { std::erase(m_paths, path); }

private:
    std::vector<std::string> m_paths;
};

void WritePrepared(const PlannedFile& file)
{
    const std::string prepared = PreparedPathFor(file.Path());
    FileHandle out;
    // The name may still be taken by the last switch's file, open in a scanner.
    const DWORD openError = RetryWhileHeld({&prepared}, [&] {
        out = FileHandle(CreateFileA(prepared.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                     nullptr));
        return out.IsValid() ? 0 : GetLastError();
    });
    // A folder that refuses new files is about the game file; a name still held, about ours.
    if (openError)
        throw EFCreateError(openError == ERROR_SHARING_VIOLATION ? FullPathOf(prepared) : file.fullPath, openError);
    if (file.entry.size > 0) {
        // One write straight from the loaded image. A full disk can report success with a
        // short count, so the count is what decides.
        DWORD written = 0;
        if (!WriteFile(out.Get(), file.entry.bytes, file.entry.size, &written, nullptr) || written != file.entry.size)
            throw EWriteError();
    }
    if (!FlushFileBuffers(out.Get()) || !out.Close())
        throw EWriteError();
    // Set afterwards, exactly: a file created hidden would get other bits as well.
    SetFileAttributesA(prepared.c_str(), file.attributes);
}

// Puts the prepared file in place and keeps the old one under its kept name; 0 or the
// system's error. The old file is kept by a hard link, or on a drive without links (FAT) by
// a copy: either way the game file stays where it is until the rename replaces it, so there
// is no moment where it is missing.
DWORD ReplaceKeepingOld(const PlannedFile& file)
{
    const std::string kept = KeptPathFor(file.Path());
    if (file.didExist && !CreateHardLinkA(kept.c_str(), file.Path().c_str(), nullptr)) {
        // The copy is whole before it takes the kept name: a rollback trusts a kept file.
        const DWORD error = CopyWhole(file.Path(), BackupCopyPathFor(file.Path()), kept);
        if (error)
            return error;
    }
    return MoveFileRetrying(PreparedPathFor(file.Path()), file.Path(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// Takes a file away by renaming it to its kept name, so a rollback can bring it back.
DWORD SetAside(const PlannedFile& file)
{
    return MoveFileRetrying(file.Path(), KeptPathFor(file.Path()), MOVEFILE_WRITE_THROUGH);
}

std::vector<std::string> PathsOf(const std::vector<GameFileChange>& changes)
{
    std::vector<std::string> paths;
    for (const GameFileChange& change : changes)
        paths.push_back(change.path);
    return paths;
}

// Looks up every entry and checks every target before any file is written.
std::vector<PlannedFile> PlanSwitch(const std::vector<GameFileChange>& changes, HMODULE module)
{
    std::vector<PlannedFile> plan;
    for (const GameFileChange& change : changes) {
        PlannedFile file;
        file.change = &change;
        file.fullPath = FullPathOf(change.path);
        if (change.entryName)
            file.entry = FindPayloadEntry(kPayloadType, change.entryName, module);
        plan.push_back(file);
    }
    for (PlannedFile& file : plan) {
        const DWORD attributes = GetFileAttributesA(file.Path().c_str());
        CheckTarget(file, attributes);
        file.didExist = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        if (file.IsRemoval() || !file.didExist) {
            file.isChanging = file.didExist || !file.IsRemoval();
            continue;
        }
        file.attributes = (attributes & kCarriedAttributes) | FILE_ATTRIBUTE_ARCHIVE;
        const char* match = FindMatchingEntry(file.Path(), module);
        file.isForeign = match == nullptr;
        file.isChanging = file.isForeign || std::strcmp(match, file.change->entryName) != 0;
    }
    // A rollback trusts every kept file it finds, so none may be there before the switch
    // (the clean-up removed ours; anything left is not).
    for (const PlannedFile& file : plan) {
        const std::string kept = KeptPathFor(file.Path());
        if (file.isChanging && GetFileAttributesA(kept.c_str()) != INVALID_FILE_ATTRIBUTES)
            throw EFCreateError(FullPathOf(kept), ERROR_ALREADY_EXISTS);
    }
    return plan;
}

// A switch that went wrong after its journal was written: puts every file back and throws
// what went wrong, or, when some file cannot go back either, says that the folder is not
// whole (the journal stays, and the next start finishes the rollback).
template <typename Failure>
[[noreturn]] void RollBackAndThrow(const std::string& journal, const std::vector<JournalRow>& rows,
                                   const std::vector<std::string>& gameFiles, HMODULE module, const Failure& failure)
{
    if (RollBack(journal, rows, module))
        throw EGameFolderNotWhole(failure.what());
    DeleteSideFiles(gameFiles);
    throw failure;
}

// The file that a failed replace was held by: the game file, or its prepared file when a
// scanner kept that one.
std::string FailedFileOf(const PlannedFile& file, DWORD error)
{
    if (error != ERROR_SHARING_VIOLATION)
        return file.fullPath;
    const std::string prepared = PreparedPathFor(file.Path());
    return FullPathOf(HeldPathAmong({&file.Path(), &prepared}));
}

}  // namespace

void SwitchGameFiles(const std::vector<GameFileChange>& changes, const std::vector<std::string>& gameFiles,
                     HMODULE module, const WaitingFunction& whileWaiting)
{
    if (changes.empty())
        return;
    if (!module)
        module = GetModuleHandleA(nullptr);
    const SwitchLock lock(FolderOf(changes.front().path), kSwitchLockWaitMs, whileWaiting);
    if (!lock.IsHeld())
        throw ESwitchBusy();
    FinishInterruptedSwitch(gameFiles, module);
    const std::vector<std::string> paths = PathsOf(changes);

    const std::vector<PlannedFile> plan = PlanSwitch(changes, module);
    std::vector<const PlannedFile*> changing;
    for (const PlannedFile& file : plan) {
        if (file.isChanging)
            changing.push_back(&file);
    }
    if (changing.empty())
        return;

    // Nothing in the game folder changes until every new file is on disk.
    PreparedFiles prepared;
    for (const PlannedFile* file : changing) {
        if (file->IsRemoval())
            continue;
        prepared.Add(PreparedPathFor(file->Path()));
        WritePrepared(*file);
    }
    for (const PlannedFile* file : changing) {
        if (!file->IsRemoval() && file->isForeign && file->change->keepsForeignCopy)
            KeepBackupCopy(file->Path());
    }

    std::vector<JournalRow> rows;
    for (const PlannedFile* file : changing)
        rows.push_back({file->Path(), file->didExist, file->IsRemoval() ? "" : file->change->entryName});
    const std::string journal = JournalPathFor(FolderOf(changes.front().path));
    if (!WriteJournal(journal, rows))
        throw EFCreateError(FullPathOf(journal), GetLastError());

    for (const PlannedFile* file : changing) {
        if (file->IsRemoval()) {
            if (const DWORD error = SetAside(*file))
                RollBackAndThrow(journal, rows, paths, module, EFDeleteError(FailedFileOf(*file, error), error));
            continue;
        }
        if (const DWORD error = ReplaceKeepingOld(*file))
            RollBackAndThrow(journal, rows, paths, module, EFCreateError(FailedFileOf(*file, error), error));
        prepared.Forget(PreparedPathFor(file->Path()));
    }

    // The switch is done the moment the journal is gone; the kept files are then old copies.
    if (const DWORD error = DeleteFileRetrying(journal))
        RollBackAndThrow(journal, rows, paths, module, EFCreateError(FullPathOf(journal), error));
    for (const PlannedFile* file : changing) {
        if (file->didExist)
            DeleteFileRetrying(KeptPathFor(file->Path()));
    }
}

bool SaveResourceToFile(const char* resourceType, const char* resourceName, const std::string& targetPath,
                        HMODULE module)
{
    FindPayloadEntry(resourceType, resourceName, module);  // the same lookup failure as always
    SwitchGameFiles({{targetPath, resourceName, false}}, {targetPath}, module);
    return true;
}
