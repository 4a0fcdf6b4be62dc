// SwitchLock.h: one switch of a game folder at a time, among every copy of the program. A
// second copy (the elevated repeat, a command line, a second window, another user's session,
// another PC on the same shared folder) must never clean up or undo the side files of a
// switch that another copy has in its hands.
#pragma once
#include "win32/Handles.h"

#include <windows.h>

#include <functional>
#include <string>

// How long a switch waits for another copy of the program to finish its own: a switch takes
// milliseconds, so only a hung copy makes this one give up.
inline constexpr DWORD kSwitchLockWaitMs = 30000;

// Called about every 50 ms while the lock waits for another copy, with the time waited.
using WaitingFunction = std::function<void(DWORD waitedMs)>;

class SwitchLock;

// How a command takes its turn at a game folder among the copies of the program: under the
// lock it took itself before it checked the folder (nothing then waits), or by waiting up to
// lockWaitMs for the lock, calling whileWaiting meanwhile.
struct SwitchTurn {
    const SwitchLock* heldLock = nullptr;
    WaitingFunction whileWaiting = {};
    DWORD lockWaitMs = kSwitchLockWaitMs;
};

class SwitchLock {
public:
    // Waits up to timeoutMs for the other copies; IsHeld() says whether it got the lock.
    SwitchLock(const std::string& gameFolder, DWORD timeoutMs, const WaitingFunction& whileWaiting = {});
    SwitchLock(const SwitchLock&) = delete;
    SwitchLock& operator=(const SwitchLock&) = delete;
    ~SwitchLock();

    bool IsHeld() const { return m_isHeld; }
    // When not held: the lock file's path if something that is no lock file of ours stood at
    // its name (a folder, a link, a file this copy may not open) for the whole wait; "" when
    // only another copy of the program held the lock.
    const std::string& TakenLockName() const { return m_takenLockName; }

private:
    bool TryTakeMutex();
    bool TryTakeLockFile(const std::string& gameFolder);

    KernelObject m_mutex;
    bool m_hasMutex = false;
    FileHandle m_lockFile;
    bool m_isHeld = false;
    std::string m_takenLockName;
};

// The lock file of a game folder: "trobelin.lck", no longer than "Empires2.exe".
std::string LockFilePathFor(const std::string& gameFolder);
