// GameFileSwitch.cpp: prepare every file, then replace them in order behind a journal.
#include "GameFileSwitch.h"

#include "Errors.h"
#include "FileCopies.h"
#include "GameFolderHold.h"
#include "SideFiles.h"
#include "SwitchJournal.h"
#include "SwitchLock.h"
#include "SwitchRecovery.h"
#include "win32/FileRetry.h"
#include "win32/FolderFiles.h"
#include "win32/Handles.h"
#include "win32/Paths.h"

#include <cstring>
#include <optional>

namespace {

// The attributes a replaced file carries over; read-only never gets this far. The archive
// bit is always set, as any write sets it, so that backup programs see the change.
constexpr DWORD kCarriedAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes of what stands at the name, or INVALID_FILE_ATTRIBUTES for nothing there
// or a name that cannot be looked at, as GetFileAttributes gives them.
DWORD AttributesAt(HANDLE folder, const std::string& path)
{
    DWORD attributes = 0;
    return ReadAttributesAt(folder, NameOf(path), attributes) ? INVALID_FILE_ATTRIBUTES : attributes;
}

// The entry the file holds; nullptr for none of ours, or for a file that cannot be read.
const char* MatchingEntryAt(HANDLE folder, const std::string& path, HMODULE module)
{
    FileHandle file;
    if (OpenFileIn(folder, NameOf(path), GENERIC_READ, FILE_SHARE_READ, FileCheck::Itself, file))
        return nullptr;
    return MatchingEntryOf(file.Get(), module).value_or(nullptr);
}

// The game folder as the switch's lock holds it: every game file and side name of the
// switch is reached by its name through this handle, never again by its path.
struct HeldGame {
    HANDLE folder = nullptr;
    FileCheck writeCheck = FileCheck::Itself;  // what a file written through must show
};

// One game file of a switch and what it needs.
struct PlannedFile {
    const GameFileChange* change = nullptr;
    const HeldGame* game = nullptr;
    std::string fullPath;
    PayloadEntry entry;                        // writes only
    DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;  // for the new file
    bool didExist = false;
    bool isForeign = false;  // exists and holds none of the entries
    bool isChanging = false;

    const std::string& Path() const { return change->path; }
    std::string Name() const { return NameOf(change->path); }
    std::string PreparedName() const { return NameOf(PreparedPathFor(change->path)); }
    std::string KeptName() const { return NameOf(KeptPathFor(change->path)); }
    std::string BackupCopyName() const { return NameOf(BackupCopyPathFor(change->path)); }
    HANDLE Folder() const { return game->folder; }
    bool IsRestore() const { return !change->sourceCopyPath.empty(); }
    bool IsRemoval() const { return change->entryName == nullptr && !IsRestore(); }
};

// Refuses a file for the reasons Windows would give for the target itself, before anything
// is created: a folder in its place, a read-only file, a missing folder, a file held open
// (the running game). The open neither truncates nor keeps the file.
void CheckTarget(const PlannedFile& file, DWORD attributes)
{
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (file.IsRemoval())
            return;  // no file there to take away
        throw EFCreateError(file.fullPath, ERROR_ACCESS_DENIED, FileRefusal::FolderInTheWay);
    }
    // Replacing by rename would slip past a read-only target (and Wine run as root lets any
    // open for writing through), so the bit is checked here. The program clears it at start:
    // set now, it was set again on purpose if this user could clear it, and otherwise it
    // stays for lack of rights (a CD's file under Program Files), which an administrator has.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        // The same attributes set again: whether this user could have cleared the bit.
        FileHandle opened;
        if (!OpenFileIn(file.Folder(), file.Name(), FILE_WRITE_ATTRIBUTES, kShareAll, file.game->writeCheck, opened) &&
            !SetAttributes(opened.Get(), attributes))
            throw EFCreateError(file.fullPath, ERROR_ACCESS_DENIED, FileRefusal::ReadOnlyOnPurpose);
        throw EFCreateError(file.fullPath, ERROR_ACCESS_DENIED);
    }
    if (file.IsRemoval())
        return;
    const DWORD error = RetryWhileHeld({&file.Path()}, [&] {
        FileHandle probe;
        const DWORD openError =
            OpenFileIn(file.Folder(), file.Name(), GENERIC_READ | GENERIC_WRITE, 0, file.game->writeCheck, probe);
        return openError == ERROR_FILE_NOT_FOUND ? 0 : openError;
    });
    if (error)
        throw EFCreateError(file.fullPath, error);
}

// Deletes the prepared files of a switch that did not get them into place.
class PreparedFiles {
public:
    explicit PreparedFiles(HANDLE folder) : m_folder(folder) {}
    PreparedFiles(const PreparedFiles&) = delete;
    PreparedFiles& operator=(const PreparedFiles&) = delete;
    ~PreparedFiles()
    {
        for (const std::string& path : m_paths)
            DeleteInRetrying(m_folder, path);
    }
    void Add(const std::string& path) { m_paths.push_back(path); }
    void Forget(const std::string& path) { std::erase(m_paths, path); }

private:
    HANDLE m_folder;
    std::vector<std::string> m_paths;
};

// A restore's new file is its kept copy under the prepared name: another name of the same
// file where the drive has links, else a whole flushed copy. Either way it carries the
// copy's bytes and attributes, and the copy stays until the restore is done.
void PrepareFromKeptCopy(const PlannedFile& file)
{
    const std::string& source = file.change->sourceCopyPath;
    const std::string prepared = PreparedPathFor(file.Path());
    DeleteInRetrying(file.Folder(), prepared);  // a killed run's, which the clean-up may have met held
    // The copy must show to be what a file written through must be: a run held to the checks
    // never puts the bytes of a file with other names (one the player may not read) in place.
    FileHandle kept;
    const DWORD error = OpenFileIn(file.Folder(), NameOf(source), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                   kShareAll, file.game->writeCheck, kept);
    if (error == kErrorLinkAtName)
        throw ELinkRefused(FullPathOf(source));
    if (error == kErrorFileWithOtherNames)
        throw EOtherNameRefused(FullPathOf(source));
    if (!error && !LinkOpenFile(file.Folder(), kept.Get(), file.PreparedName()))
        return;
    kept.Close();
    if (const DWORD error = CopyWhole(file.Folder(), NameOf(source), file.BackupCopyName(), file.PreparedName()))
        throw EFCreateError(error == ERROR_FILE_NOT_FOUND ? FullPathOf(source) : FullPathOf(prepared), error);
}

void WritePrepared(const PlannedFile& file)
{
    if (file.IsRestore())
        return PrepareFromKeptCopy(file);
    const std::string prepared = PreparedPathFor(file.Path());
    FileHandle out;
    // The name may still be taken by the last switch's file, open in a scanner.
    const DWORD openError = RetryWhileHeld({&prepared}, [&] {
        return CreateNewFileIn(file.Folder(), file.PreparedName(), GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL, out);
    });
    // A folder that refuses new files is about the game file; a name still held, or taken by
    // a link, about ours.
    if (openError) {
        const bool isAboutOurs = openError == ERROR_SHARING_VIOLATION || openError == kErrorLinkAtName ||
                                 openError == kErrorFileWithOtherNames;
        throw EFCreateError(isAboutOurs ? FullPathOf(prepared) : file.fullPath, openError);
    }
    if (file.entry.size > 0) {
        // One write straight from the loaded image. A full disk can report success with a
        // short count, so the count is what decides.
        DWORD written = 0;
        if (!WriteFile(out.Get(), file.entry.bytes, file.entry.size, &written, nullptr) || written != file.entry.size)
            throw EWriteError();
    }
    if (!FlushFileBuffers(out.Get()))
        throw EWriteError();
    // Set afterwards, exactly: a file created hidden would get other bits as well.
    SetAttributes(out.Get(), file.attributes);
    if (!out.Close())
        throw EWriteError();
}

// Puts the prepared file in place and keeps the old one under its kept name; 0 or the
// system's error. The old file is kept by a hard link, or on a drive without links (FAT) by
// a copy: either way the game file stays where it is until the rename replaces it, so there
// is no moment where it is missing.
DWORD ReplaceKeepingOld(const PlannedFile& file)
{
    if (file.didExist) {
        FileHandle old;
        const bool isLinked = !OpenFileIn(file.Folder(), file.Name(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                          kShareAll, FileCheck::Itself, old) &&
                              !LinkOpenFile(file.Folder(), old.Get(), file.KeptName());
        old.Close();
        // The copy is whole before it takes the kept name: a rollback trusts a kept file.
        if (!isLinked) {
            if (const DWORD error = CopyWhole(file.Folder(), file.Name(), file.BackupCopyName(), file.KeptName()))
                return error;
        }
    }
    return RenameInRetrying(file.Folder(), PreparedPathFor(file.Path()), file.Path(), true);
}

// Takes a file away by renaming it to its kept name, so a rollback can bring it back.
DWORD SetAside(const PlannedFile& file)
{
    return RenameInRetrying(file.Folder(), file.Path(), KeptPathFor(file.Path()), false);
}

std::vector<std::string> PathsOf(const std::vector<GameFileChange>& changes)
{
    std::vector<std::string> paths;
    for (const GameFileChange& change : changes)
        paths.push_back(change.path);
    return paths;
}

// Looks up every entry and checks every target before any file is written.
std::vector<PlannedFile> PlanSwitch(const std::vector<GameFileChange>& changes, HMODULE module, const HeldGame& game)
{
    std::vector<PlannedFile> plan;
    for (const GameFileChange& change : changes) {
        PlannedFile file;
        file.change = &change;
        file.game = &game;
        file.fullPath = FullPathOf(change.path);
        if (change.entryName && change.sourceCopyPath.empty())
            file.entry = FindPayloadEntry(kPayloadType, change.entryName, module);
        plan.push_back(file);
    }
    for (PlannedFile& file : plan) {
        const DWORD attributes = AttributesAt(game.folder, file.Path());
        CheckTarget(file, attributes);
        file.didExist = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        if (file.IsRemoval() || !file.didExist) {
            file.isChanging = file.didExist || !file.IsRemoval();
            continue;
        }
        file.attributes = (attributes & kCarriedAttributes) | FILE_ATTRIBUTE_ARCHIVE;
        const char* match = MatchingEntryAt(game.folder, file.Path(), module);
        file.isForeign = match == nullptr;
        // A restore's caller asks only where the kept copy differs from the file in place.
        file.isChanging = file.isForeign || file.IsRestore() || std::strcmp(match, file.change->entryName) != 0;
    }
    // A rollback trusts every kept file it finds, so none may be there before the switch
    // (the clean-up removed ours; anything left is not).
    for (const PlannedFile& file : plan) {
        const std::string kept = KeptPathFor(file.Path());
        if (file.isChanging && AttributesAt(game.folder, kept) != INVALID_FILE_ATTRIBUTES)
            throw EKeptNameTaken(FullPathOf(kept));
    }
    return plan;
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

std::vector<const PlannedFile*> ChangingFilesOf(const std::vector<PlannedFile>& plan)
{
    std::vector<const PlannedFile*> changing;
    for (const PlannedFile& file : plan) {
        if (file.isChanging)
            changing.push_back(&file);
    }
    return changing;
}

// Puts every new file on disk beside its target, and the .bak of each file that is not
// ours. Nothing in the game folder changes until all of them are there.
void WriteNewFilesBeside(const std::vector<const PlannedFile*>& changing, PreparedFiles& prepared)
{
    for (const PlannedFile* file : changing) {
        if (file->IsRemoval())
            continue;
        prepared.Add(PreparedPathFor(file->Path()));
        WritePrepared(*file);
    }
    for (const PlannedFile* file : changing) {
        if (!file->IsRemoval() && file->isForeign && file->change->keepsForeignCopy)
            KeepBackupCopy(file->Folder(), file->Path());
    }
}

// A switch whose journal is on disk: from then on, a run killed at any moment is undone at
// the next start, and a failure puts every file back.
struct JournaledSwitch {
    HANDLE folder = nullptr;
    std::string journal;
    std::vector<JournalRow> rows;
    std::vector<std::string> paths;  // every file of the switch, whose side files go with a rollback
    HMODULE module = nullptr;

    // Puts every file back and throws what went wrong, or, when some file cannot go back
    // either, says that the folder is not whole (the journal stays, and the next start
    // finishes the rollback).
    template <typename Failure>
    [[noreturn]] void RollBackAndThrow(const Failure& failure) const
    {
        if (RollBack(folder, journal, rows, module))
            throw EGameFolderNotWhole(std::make_exception_ptr(failure));
        DeleteSideFiles(paths, folder);
        throw failure;
    }
};

JournaledSwitch StartJournal(const std::vector<GameFileChange>& changes,
                             const std::vector<const PlannedFile*>& changing, HMODULE module, HANDLE folder)
{
    JournaledSwitch started{folder, JournalPathFor(FolderOf(changes.front().path)), {}, PathsOf(changes), module};
    for (const PlannedFile* file : changing)
        started.rows.push_back({file->Path(), file->didExist,
                                file->IsRemoval() || file->IsRestore() ? "" : file->change->entryName,
                                file->change->sourceCopyPath});
    if (!WriteJournal(folder, started.journal, started.rows))
        throw EFCreateError(FullPathOf(started.journal), GetLastError());
    return started;
}

// Every target holds its new file (or is gone, for a removal), in list order; or, on the
// first failure, every file is back as it was and the failure is thrown.
void ReplaceAllOrRollBack(const std::vector<const PlannedFile*>& changing, const JournaledSwitch& started,
                          PreparedFiles& prepared)
{
    for (const PlannedFile* file : changing) {
        if (file->IsRemoval()) {
            if (const DWORD error = SetAside(*file))
                started.RollBackAndThrow(EFDeleteError(FailedFileOf(*file, error), error));
            continue;
        }
        if (const DWORD error = ReplaceKeepingOld(*file))
            started.RollBackAndThrow(EFCreateError(FailedFileOf(*file, error), error));
        prepared.Forget(PreparedPathFor(file->Path()));
    }
}

// The switch is done the moment the journal is gone; the kept files are then old copies.
void Commit(const std::vector<const PlannedFile*>& changing, const JournaledSwitch& started)
{
    const HANDLE folder = started.folder;
    if (const DWORD error = DeleteInRetrying(folder, started.journal))
        started.RollBackAndThrow(EFCreateError(FullPathOf(started.journal), error));
    for (const PlannedFile* file : changing) {
        if (file->didExist)
            DeleteInRetrying(folder, KeptPathFor(file->Path()));
        // Put back, the copy is no longer kept: its bytes are the game file now.
        if (file->IsRestore())
            DeleteInRetrying(folder, file->change->sourceCopyPath);
    }
}

}  // namespace

void SwitchGameFiles(const SwitchRequest& request)
{
    const GameFolderHold hold({.gameFiles = request.gameFiles,
                               .waitMs = request.turn.lockWaitMs,
                               .whileWaiting = request.turn.whileWaiting,
                               .module = request.module});
    SwitchGameFiles(request.changes, hold);
}

void SwitchGameFiles(const std::vector<GameFileChange>& changes, const GameFolderHold& hold)
{
    if (changes.empty())
        return;
    // Through the held folder no name is too long; the game's own file functions are not so.
    for (const GameFileChange& change : changes) {
        const std::string fullPath = FullPathOf(change.path);
        if (const DWORD error = AnsiPathLengthError(fullPath))
            throw EFCreateError(fullPath, error);
    }
    hold.RequireFinished();
    // A folder the hold could not open (a plain run's missing folder) fails here, about the
    // first file, with the system's reason.
    const HeldGame game{hold.Folder(), hold.WriteCheck()};
    if (!game.folder) {
        FileHandle missing;
        const DWORD error = OpenFolder(FolderOf(FullPathOf(changes.front().path)), missing);
        // A missing folder is a missing path to the file, as the system says it of the file.
        throw EFCreateError(FullPathOf(changes.front().path),
                            error && error != ERROR_FILE_NOT_FOUND ? error : ERROR_PATH_NOT_FOUND);
    }
    const HMODULE module = hold.Module();
    const std::vector<PlannedFile> plan = PlanSwitch(changes, module, game);
    const std::vector<const PlannedFile*> changing = ChangingFilesOf(plan);
    if (changing.empty())
        return;
    PreparedFiles prepared(game.folder);  // deleted again unless they reach their place
    WriteNewFilesBeside(changing, prepared);
    const JournaledSwitch started = StartJournal(changes, changing, module, game.folder);
    ReplaceAllOrRollBack(changing, started, prepared);
    Commit(changing, started);
}
