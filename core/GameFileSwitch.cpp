// GameFileSwitch.cpp: prepare every file, then replace them in order behind a journal.
#include "GameFileSwitch.h"

#include "Errors.h"
#include "Handles.h"
#include "SideFiles.h"
#include "SwitchJournal.h"
#include "SwitchLock.h"

#include <cstring>

namespace {

// How long a switch waits for another copy of the program to finish its own: a switch takes
// milliseconds, so only a hung copy makes this one give up.
constexpr DWORD kSwitchLockWaitMs = 30000;

// The attributes a replaced file carries over; read-only never gets this far.
constexpr DWORD kCarriedAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

// Refuses the write for the reasons Windows would give for the target itself, before
// anything is created: a missing folder, a file held open (the running game), a
// read-only file. The open neither truncates nor keeps the file.
void CheckTargetWritable(const std::string& targetPath, const std::string& fullPath, DWORD attributes)
{
    // Replacing by rename would slip past a read-only target (and Wine run as root lets
    // any open for writing through), so the bit is checked here.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        throw EFCreateError(fullPath, ERROR_ACCESS_DENIED, true);
    FileHandle probe(CreateFileA(targetPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.IsValid()) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND)
            throw EFCreateError(fullPath, error);
    }
}

// One game file of a switch and what it needs.
struct PlannedFile {
    const GameFileChange* change = nullptr;
    std::string fullPath;
    PayloadEntry entry;                        // writes only
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;  // for the new file
    bool didExist = false;
    bool isForeign = false;  // exists and holds none of the entries
    bool isChanging = false;

    const std::string& Path() const { return change->path; }
    bool IsRemoval() const { return change->entryName == nullptr; }
};

// Deletes the prepared files of a switch that did not get them into place.
class PreparedFiles {
public:
    PreparedFiles() = default;
    PreparedFiles(const PreparedFiles&) = delete;
    PreparedFiles& operator=(const PreparedFiles&) = delete;
    ~PreparedFiles()
    {
        for (const std::string& path : m_paths)
            DeleteFileA(path.c_str());
    }
    void Add(const std::string& path) { m_paths.push_back(path); }
    void Forget(const std::string& path) { std::erase(m_paths, path); }

private:
    std::vector<std::string> m_paths;
};

void WritePrepared(const PlannedFile& file)
{
    FileHandle out(CreateFileA(PreparedPathFor(file.Path()).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.IsValid())
        throw EFCreateError(file.fullPath, GetLastError());
    if (file.entry.size > 0) {
        // One write straight from the loaded image. A full disk can report success with a
        // short count, so the count is what decides.
        DWORD written = 0;
        if (!WriteFile(out.Get(), file.entry.bytes, file.entry.size, &written, nullptr) || written != file.entry.size)
            throw EWriteError();
    }
    if (!FlushFileBuffers(out.Get()) || !out.Close())
        throw EWriteError();
    // Set afterwards, exactly: a file created hidden also gets the archive bit.
    if (file.didExist)
        SetFileAttributesA(PreparedPathFor(file.Path()).c_str(), file.attributes);
}

// Copies source to destination through copyPath, flushed before the rename, so that
// destination never holds a part of it; 0 or the system's error. An existing destination
// is not replaced.
DWORD CopyWhole(const std::string& source, const std::string& copyPath, const std::string& destination)
{
    DWORD error = 0;
    if (!CopyFileA(source.c_str(), copyPath.c_str(), FALSE)) {
        error = GetLastError();
    } else {
        FileHandle written(CreateFileA(copyPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!written.IsValid() || !FlushFileBuffers(written.Get()) || !written.Close())
            error = GetLastError();
        else if (!MoveFileExA(copyPath.c_str(), destination.c_str(), MOVEFILE_WRITE_THROUGH))
            error = GetLastError();
    }
    if (error)
        DeleteFileA(copyPath.c_str());
    return error;
}

// A file that is none of ours (the player's own or another patch's) is copied to .bak
// once; an existing .bak is never overwritten. The copy goes through a side name and a
// rename, so a killed run cannot leave a half .bak that later switches would then keep.
void KeepBackupCopy(const PlannedFile& file)
{
    const std::string backup = BackupPathFor(file.Path());
    if (GetFileAttributesA(backup.c_str()) != INVALID_FILE_ATTRIBUTES)
        return;
    if (const DWORD error = CopyWhole(file.Path(), BackupCopyPathFor(file.Path()), backup))
        throw EFCreateError(FullPathOf(backup), error);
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
    if (!MoveFileExA(PreparedPathFor(file.Path()).c_str(), file.Path().c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return GetLastError();
    return 0;
}

// Leftover side files, once no journal needs them. Only these exact names are touched, and
// DeleteFileA leaves a folder of the same name alone.
void DeleteSideFiles(const std::vector<std::string>& gameFiles)
{
    for (const std::string& path : gameFiles) {
        DeleteFileA(PreparedPathFor(path).c_str());
        DeleteFileA(KeptPathFor(path).c_str());
        DeleteFileA(BackupCopyPathFor(path).c_str());
    }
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
        if (!file.IsRemoval())
            CheckTargetWritable(file.Path(), file.fullPath, attributes);
        file.didExist = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        if (file.IsRemoval()) {
            // A read-only file stays, as a failed delete always left it.
            file.isChanging = file.didExist && !(attributes & FILE_ATTRIBUTE_READONLY);
            continue;
        }
        if (!file.didExist) {
            file.isChanging = true;
            continue;
        }
        if (attributes & kCarriedAttributes)
            file.attributes = attributes & kCarriedAttributes;
        const char* match = FindMatchingEntry(file.Path(), module);
        file.isForeign = match == nullptr;
        file.isChanging = file.isForeign || std::strcmp(match, file.change->entryName) != 0;
    }
    // A rollback trusts every kept file it finds, so none may be there before the switch
    // (the clean-up removed ours; anything left is not).
    for (const PlannedFile& file : plan) {
        if (file.isChanging && GetFileAttributesA(KeptPathFor(file.Path()).c_str()) != INVALID_FILE_ATTRIBUTES)
            throw EFCreateError(file.fullPath, ERROR_ALREADY_EXISTS);
    }
    return plan;
}

// Undoes a switch that a killed run left half done (its journal is there), and clears the
// side files it left. The caller holds the switch lock. Throws EFCreateError when an old
// file cannot go back; then the next try does it again.
void FinishInterruptedSwitch(const std::vector<std::string>& gameFiles)
{
    if (gameFiles.empty())
        return;
    const std::string journal = JournalPathFor(FolderOf(gameFiles.front()));
    const DWORD attributes = GetFileAttributesA(journal.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // Killed while replacing: the kept files are the old game; put them back.
        const std::optional<std::vector<JournalRow>> rows = ReadJournal(journal, gameFiles);
        if (!rows)
            throw EFCreateError(FullPathOf(journal), GetLastError());
        if (const std::optional<RollBackFailure> failure = RollBack(journal, *rows))
            throw EFCreateError(FullPathOf(failure->gameFilePath), failure->error);
    }
    DeleteSideFiles(gameFiles);
}

}  // namespace

void SwitchGameFiles(const std::vector<GameFileChange>& changes, const std::vector<std::string>& gameFiles,
                     HMODULE module)
{
    if (changes.empty())
        return;
    if (!module)
        module = GetModuleHandleA(nullptr);
    const SwitchLock lock(kSwitchLockWaitMs);
    if (!lock.IsHeld())
        throw EFCreateError(FullPathOf(changes.front().path), ERROR_BUSY);
    FinishInterruptedSwitch(gameFiles);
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
            KeepBackupCopy(*file);
    }

    std::vector<JournalRow> rows;
    for (const PlannedFile* file : changing)
        rows.push_back({file->Path(), file->didExist});
    const std::string journal = JournalPathFor(FolderOf(changes.front().path));
    if (!WriteJournal(journal, rows))
        throw EFCreateError(changing.front()->fullPath, GetLastError());

    for (const PlannedFile* file : changing) {
        if (file->IsRemoval()) {
            // Renamed aside like a replaced file, so a rollback can bring it back; a file
            // that cannot be moved is no reason to stop.
            MoveFileExA(file->Path().c_str(), KeptPathFor(file->Path()).c_str(), MOVEFILE_WRITE_THROUGH);
            continue;
        }
        const DWORD error = ReplaceKeepingOld(*file);
        if (error) {
            // While the journal stays (a file could not go back) the kept files are needed.
            if (!RollBack(journal, rows))
                DeleteSideFiles(paths);
            throw EFCreateError(file->fullPath, error);
        }
        prepared.Forget(PreparedPathFor(file->Path()));
    }

    // The switch is done the moment the journal is gone; the kept files are then old copies.
    if (!DeleteFileA(journal.c_str())) {
        const DWORD error = GetLastError();
        if (!RollBack(journal, rows))
            DeleteSideFiles(paths);
        throw EFCreateError(changing.front()->fullPath, error);
    }
    for (const PlannedFile* file : changing) {
        if (file->didExist)
            DeleteFileA(KeptPathFor(file->Path()).c_str());
    }
}

void TryFinishInterruptedSwitch(const std::vector<std::string>& gameFiles) noexcept
{
    try {
        // While another copy is switching, its side files are no leftovers: leave them.
        const SwitchLock lock(0);
        if (lock.IsHeld())
            FinishInterruptedSwitch(gameFiles);
    } catch (...) {
        // The next switch tries again and shows the reason.
    }
}

bool SaveResourceToFile(const char* resourceType, const char* resourceName, const std::string& targetPath,
                        HMODULE module)
{
    FindPayloadEntry(resourceType, resourceName, module);  // the same lookup failure as always
    SwitchGameFiles({{targetPath, resourceName, false}}, {targetPath}, module);
    return true;
}
