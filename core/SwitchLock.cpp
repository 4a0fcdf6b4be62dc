// SwitchLock.cpp: a named mutex for the copies in this session, and a lock file in the game
// folder for every copy anywhere.
//
// A Local\ object is seen only in one logon session; the file system is the one thing that
// every session and every PC on a shared folder have in common. The lock file is opened
// without sharing, so a second opener anywhere is refused, and deleted when the lock ends.
// One left by a power cut opens as usual.
//
// The order matters to a copy with rights beyond the player's: first the mutex (the only
// wait a player's program can stretch), then the path held and checked, and only then the
// lock file, which that copy creates and deletes where the player could not.
#include "SwitchLock.h"

#include "Errors.h"
#include "SideFiles.h"
#include "win32/FileRetry.h"
#include "win32/FolderFiles.h"
#include "win32/LinkGuard.h"
#include "win32/Paths.h"
#include "win32/ProcessRights.h"

#include <algorithm>

namespace {

constexpr char kMutexName[] = "Local\\Trobelin.Switch";
constexpr char kLockFileName[] = "trobelin.lck";
constexpr DWORD kWaitStepMs = 50;

}  // namespace

void RefuseLinksAndOtherNames(const std::vector<std::string>& names)
{
    if (const std::optional<PathFinding> link = FindRedirectingLink(names)) {
        if (link->systemError)
            throw EFCreateError(link->path, link->systemError);
        throw ELinkRefused(link->path);
    }
    if (const std::optional<PathFinding> file = FindFileWithOtherNames(names)) {
        if (file->systemError)
            throw EFCreateError(file->path, file->systemError);
        throw EOtherNameRefused(file->path);
    }
}

std::string LockFilePathFor(const std::string& gameFolder)
{
    return gameFolder + kLockFileName;
}

SwitchLock::SwitchLock(const std::string& gameFolder, DWORD timeoutMs, const WaitingFunction& whileWaiting,
                       const PathCheck& check)
{
    m_isChecked = check.isRequired || HasRightsBeyondThePlayer();
    bool isPathChecked = !m_isChecked;
    try {
        // Counted in steps, not read off a clock: a 32-bit program that Wine runs through an
        // emulator sees GetTickCount stand still.
        for (DWORD waited = 0;; waited += kWaitStepMs) {
            if (TryTakeMutex()) {
                if (!isPathChecked) {
                    HoldAndCheckPath(gameFolder, check);
                    isPathChecked = true;
                }
                // A plain run follows the links on its path (a Linux player's game folder
                // behind a symbolic link); below the folder, nothing is followed.
                if (!Folder())
                    OpenFolder(FolderOf(FullPathOf(LockFilePathFor(gameFolder))), m_folder);
                if (TryTakeLockFile(gameFolder)) {
                    m_isHeld = true;
                    return;
                }
            }
            if (waited >= timeoutMs)
                return;
            if (whileWaiting)
                whileWaiting(waited);
            Sleep(kWaitStepMs);
        }
    } catch (...) {
        Release();
        throw;
    }
}

bool SwitchLock::TryTakeMutex()
{
    if (m_hasMutex)
        return true;
    // An elevated copy's mutex may refuse a plain one access: then it is busy, as if held.
    if (!m_mutex.IsValid())
        m_mutex = KernelObject(CreateMutexA(nullptr, FALSE, kMutexName));
    if (!m_mutex.IsValid())
        return false;
    // A copy killed while holding it leaves it abandoned: its clean-up is exactly what is
    // then needed.
    const DWORD result = WaitForSingleObject(m_mutex.Get(), 0);
    m_hasMutex = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return m_hasMutex;
}

// Held first, so that no folder of the path can be renamed away and replaced by a link
// between the check and the last write; checked second, on the path as it is now held.
void SwitchLock::HoldAndCheckPath(const std::string& gameFolder, const PathCheck& check)
{
    const std::string lockFile = FullPathOf(LockFilePathFor(gameFolder));
    m_heldPath.emplace(FolderOf(lockFile));
    const DWORD holdError = m_heldPath->Error();
    if (holdError == ERROR_FILE_NOT_FOUND || holdError == ERROR_PATH_NOT_FOUND)
        throw ENoGame();
    if (holdError)
        throw EFCreateError(m_heldPath->RefusedFolder(), holdError);
    // The folder text comes from aok.ini or a command line, which the player's programs
    // write. It counts only as the folder that holds the game, named with its separator:
    // the game files' names are appended to it, so "...\OtroPrograma\configurati" would
    // name "configuration.ini" as on.ini.
    const std::string gameExe = gameFolder + "Empires2.exe";
    const bool isNamedAsTheGame =
        !gameFolder.empty() && (gameFolder.back() == '\\' || gameFolder.back() == '/') &&
        std::any_of(check.gameFiles.begin(), check.gameFiles.end(),
                    [&](const std::string& file) { return lstrcmpiA(file.c_str(), gameExe.c_str()) == 0; });
    // A drive's root has no folder of the path below it to hold: it is opened by itself.
    if (!m_heldPath->Innermost())
        OpenFolder(FolderOf(lockFile), m_folder);
    DWORD gameAttributes = 0;
    if (!isNamedAsTheGame || !Folder() || ReadAttributesAt(Folder(), "Empires2.exe", gameAttributes) ||
        (gameAttributes & FILE_ATTRIBUTE_DIRECTORY))
        throw ENoGame();
    // Worked out only here: a run with the player's own rights never needs them.
    std::vector<std::string> names = NamesASwitchWrites(check.gameFiles);
    names.push_back(lockFile);
    RefuseLinksAndOtherNames(names);
}

bool SwitchLock::TryTakeLockFile(const std::string& gameFolder)
{
    const std::string path = LockFilePathFor(gameFolder);
    m_takenLockName.clear();  // what this look finds
    const HANDLE folder = Folder();
    // Nothing can be made in a folder that could not be opened: the steps of the switch
    // then fail with their own reasons.
    if (!folder)
        return true;
    // A new file is ours by its making, and goes when its handle closes, also when this copy
    // is killed. Nothing at the name is followed: a link there fails the making.
    const DWORD creationError = CreateOnlyNewFileIn(folder, kLockFileName, GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                                    FILE_ATTRIBUTE_HIDDEN, m_lockFile, FILE_DELETE_ON_CLOSE);
    if (!creationError)
        return true;
    DWORD error = creationError;
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
        // One a killed copy or a power cut left, or anything else of that name: the entry
        // itself is opened, and taken only once it has shown to be a plain file of that name
        // alone. It is marked for deletion when the lock ends (Release).
        FileHandle existing;
        error = OpenFileIn(folder, kLockFileName, GENERIC_READ | GENERIC_WRITE | DELETE, 0, FileCheck::OneName, existing);
        if (!error) {
            m_lockFile = std::move(existing);
            m_isLeftOver = true;
            return true;
        }
        if (error == kErrorLinkAtName || error == kErrorFileWithOtherNames)
            error = 0;
    }
    if (error && IsHeldByAnotherProgram(error, {&path}))
        return false;
    DWORD attributes = 0;
    if (error && ReadAttributesAt(folder, kLockFileName, attributes)) {
        // Nothing shows at the name, yet no lock file could be made there. A copy with the
        // player's own rights goes on: a folder where nothing can be created (missing,
        // read-only) can be switched by nobody, and its own steps fail with their usual
        // reasons. A checked copy cannot tell that from a name the player's programs have
        // turned away from it (a denial for Administrators alone, a link to nothing), behind
        // which another copy may be switching: it refuses, with the system's reason.
        if (m_isChecked)
            throw EFCreateError(FullPathOf(path), creationError);
        return true;
    }
    // Something else at the name (a folder, a link, another name of some file, a file we may
    // not open) could be another copy's way of locking, or anyone's way of switching the lock
    // off: either way it is waited for like a holder, never taken as a free lock, and left
    // as it is.
    m_takenLockName = path;
    return false;
}

HANDLE SwitchLock::Folder() const
{
    if (m_heldPath && m_heldPath->Innermost())
        return m_heldPath->Innermost();
    return m_folder.IsValid() ? m_folder.Get() : nullptr;
}

void SwitchLock::Release()
{
    // Marked only now: a file marked for deletion refuses every other opener with "access
    // denied" rather than as a file in use, which another copy would take for no lock.
    if (m_isLeftOver && m_lockFile.IsValid())
        DeleteOpenFile(m_lockFile.Get());
    m_lockFile.Close();
    if (m_hasMutex)
        ReleaseMutex(m_mutex.Get());
    m_hasMutex = false;
    m_heldPath.reset();
    m_folder.Close();
}

SwitchLock::~SwitchLock()
{
    Release();
}
