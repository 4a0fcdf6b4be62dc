// SwitchLock.cpp: a named mutex for the copies in this session, and a lock file in the game
// folder for every copy anywhere.
//
// A Local\ object is seen only in one logon session; the file system is the one thing that
// every session and every PC on a shared folder have in common. The lock file is opened
// without sharing, so a second opener anywhere is refused, and deleted when its handle closes,
// so a copy that is killed lets go of it as well. One left by a power cut opens as usual.
#include "SwitchLock.h"

#include "win32/FileRetry.h"

namespace {

constexpr char kMutexName[] = "Local\\Trobelin.Switch";
constexpr DWORD kWaitStepMs = 50;

}  // namespace

std::string LockFilePathFor(const std::string& gameFolder)
{
    return gameFolder + "trobelin.lck";
}

SwitchLock::SwitchLock(const std::string& gameFolder, DWORD timeoutMs, const WaitingFunction& whileWaiting)
{
    // Counted in steps, not read off a clock: a 32-bit program that Wine runs through an
    // emulator sees GetTickCount stand still.
    for (DWORD waited = 0;; waited += kWaitStepMs) {
        if (TryTakeMutex() && TryTakeLockFile(gameFolder)) {
            m_isHeld = true;
            return;
        }
        if (waited >= timeoutMs)
            return;
        if (whileWaiting)
            whileWaiting(waited);
        Sleep(kWaitStepMs);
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

bool SwitchLock::TryTakeLockFile(const std::string& gameFolder)
{
    const std::string path = LockFilePathFor(gameFolder);
    m_takenLockName.clear();  // what this look finds
    // A link put in its place is opened itself, and goes with the lock: whatever it leads to
    // is never opened, let alone deleted.
    m_lockFile = FileHandle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr));
    if (m_lockFile.IsValid())
        return true;
    if (IsHeldByAnotherProgram(GetLastError(), {&path}))
        return false;
    // Something else at the name (a folder, a link, a file we may not open) could be another
    // copy's way of locking, or anyone's way of switching the lock off: either way it is
    // waited for like a holder, never taken as a free lock.
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        m_takenLockName = path;
        return false;
    }
    // A folder where nothing can be created (missing, read-only, no rights) can be switched
    // by nobody, this copy included: its own steps then fail with their usual reasons.
    return true;
}

SwitchLock::~SwitchLock()
{
    m_lockFile.Close();
    if (m_hasMutex)
        ReleaseMutex(m_mutex.Get());
}
