// GameFolderHold.h: one command's hold on a game folder. Every command that looks at or
// writes a game folder (the window's start, a version button, "Cambiar", the restore, each
// command line, the administrator repeat) opens one, and only one; whatever it does there
// goes through it.
#pragma once
#include "SwitchLock.h"

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

// What a command asks of its hold.
struct HoldRequest {
    // Every game file within the command's reach (core/GameFolder.h); the first lies in the
    // game folder.
    std::vector<std::string> gameFiles;
    DWORD waitMs = 0;  // how long to wait for another copy of the program; 0: not at all
    WaitingFunction whileWaiting = {};
    bool isCheckRequired = false;  // the path is checked whatever the rights (core/SwitchLock.h)
    HMODULE module = nullptr;      // the image holding the entries; none: this program
};

class GameFolderHold {
public:
    // In this order: waits for the command's turn among the copies of the program, holds the
    // game folder and checks it, makes the lock file (core/SwitchLock.h), and finishes what a
    // killed switch left beside the game files (core/SwitchRecovery.h). Throws what SwitchLock
    // throws; a finishing that fails is kept for RequireFinished().
    explicit GameFolderHold(const HoldRequest& request);
    GameFolderHold(const GameFolderHold&) = delete;
    GameFolderHold& operator=(const GameFolderHold&) = delete;

    // False when another copy of the program has the folder (TakenLockName() says what
    // stood at the lock's name, if anything): nothing was finished or may be written.
    bool IsHeld() const { return m_lock.IsHeld(); }
    const std::string& TakenLockName() const { return m_lock.TakenLockName(); }
    // The held game folder (null where it could not be opened) and what a file written
    // through it must show.
    HANDLE Folder() const { return m_lock.Folder(); }
    FileCheck WriteCheck() const { return m_lock.WriteCheck(); }
    const std::vector<std::string>& GameFiles() const { return m_gameFiles; }
    HMODULE Module() const { return m_module; }

    // For a command that writes: throws ESwitchBusy where the folder is not held, and what
    // finishing a killed switch met (the folder is then as no version left it, and the next
    // command tries again).
    void RequireFinished() const;

private:
    SwitchLock m_lock;
    std::vector<std::string> m_gameFiles;
    HMODULE m_module;
    std::exception_ptr m_unfinished;
};
