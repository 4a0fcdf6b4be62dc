// SwitchLock.h: one switch of a game folder at a time, among every copy of the program. A
// second copy (the elevated repeat, a command line, a second window, another user's session,
// another PC on the same shared folder) must never clean up or undo the side files of a
// switch that another copy has in its hands.
#pragma once
#include "win32/FolderFiles.h"
#include "win32/Handles.h"
#include "win32/HeldFolderPath.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// How long a switch waits for another copy of the program to finish its own: a switch takes
// milliseconds, so only a hung copy makes this one give up.
inline constexpr DWORD kSwitchLockWaitMs = 30000;

// Called about every 50 ms while the lock waits for another copy, with the time waited.
using WaitingFunction = std::function<void(DWORD waitedMs)>;

// How a command takes its turn at a game folder among the copies of the program: by waiting
// up to lockWaitMs for the lock, calling whileWaiting meanwhile.
struct SwitchTurn {
    WaitingFunction whileWaiting = {};
    DWORD lockWaitMs = kSwitchLockWaitMs;
};

// What a copy with rights beyond the player's (win32/ProcessRights.h) makes sure of before it
// opens anything in a game folder whose path the player's programs may have shaped: every
// folder of the path held where it is, and no link and no file with other names among the
// names a switch of the game files uses there (core/SideFiles.h). isRequired asks for it
// whatever the rights (the administrator repeat).
struct PathCheck {
    std::vector<std::string> gameFiles;
    bool isRequired = false;
};

class SwitchLock {
public:
    // Waits up to timeoutMs for the other copies; IsHeld() says whether it got the lock.
    // Where the path is checked, that happens once this copy has its turn in this session and
    // before the lock file is made: a refusal throws ELinkRefused, EOtherNameRefused, ENoGame
    // (the folder is gone, holds no Empires2.exe, or is no gameFolder with its separator
    // whose Empires2.exe is among check.gameFiles) or EFCreateError (a folder of the path
    // cannot be held, a name cannot be looked at, or no lock file can be made where nothing
    // shows at its name).
    SwitchLock(const std::string& gameFolder, DWORD timeoutMs, const WaitingFunction& whileWaiting = {},
               const PathCheck& check = {});
    SwitchLock(const SwitchLock&) = delete;
    SwitchLock& operator=(const SwitchLock&) = delete;
    ~SwitchLock();

    bool IsHeld() const { return m_isHeld; }
    // When not held: the lock file's path if something that is no lock file of ours stood at
    // its name (a folder, a link, a file this copy may not open) for the whole wait; "" when
    // only another copy of the program held the lock.
    const std::string& TakenLockName() const { return m_takenLockName; }
    // The game folder, held open for as long as the lock lives: every file of the switch is
    // reached by its name through this handle (win32/FolderFiles.h), so that the folder
    // checked and locked is the one written. Null where the folder could not be opened (a
    // plain run's missing folder, whose own steps then fail).
    HANDLE Folder() const;
    // What a file of the folder must show before anything is written through it: a run held
    // to the checks also refuses a file with other names; any run refuses a link.
    FileCheck WriteCheck() const { return m_isChecked ? FileCheck::OneName : FileCheck::Itself; }

private:
    bool TryTakeMutex();
    void HoldAndCheckPath(const std::string& gameFolder, const PathCheck& check);
    bool TryTakeLockFile(const std::string& gameFolder);
    void Release();

    KernelObject m_mutex;
    std::optional<HeldFolderPath> m_heldPath;
    FileHandle m_folder;  // a plain run's game folder, its path's links followed
    bool m_hasMutex = false;
    FileHandle m_lockFile;
    bool m_isLeftOver = false;  // found there, not made by this copy
    bool m_isChecked = false;   // its path held and checked (PathCheck)
    bool m_isHeld = false;
    std::string m_takenLockName;
};

// Throws for the first of these names (all in one folder) a run with rights beyond the
// player's must not write: ELinkRefused for a link on the way, EOtherNameRefused for a file
// with other names, EFCreateError with the system's reason for a name it could not look at
// (win32/LinkGuard.h).
void RefuseLinksAndOtherNames(const std::vector<std::string>& names);

// The lock file of a game folder: "trobelin.lck", no longer than "Empires2.exe".
std::string LockFilePathFor(const std::string& gameFolder);
