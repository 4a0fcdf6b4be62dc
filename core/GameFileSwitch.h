// GameFileSwitch.h: puts a set of game files in place all together or not at all.
#pragma once
#include "PayloadStore.h"
#include "SwitchLock.h"

#include <windows.h>

#include <string>
#include <vector>

struct GameFileChange {
    std::string path;
    const char* entryName = nullptr;  // the embedded entry it gets; nullptr removes the file
    bool keepsForeignCopy = false;     // a file that matches no entry is first copied to .bak
    // Instead of an entry: a kept copy beside the file ("Empires2.exe.2.bak") that takes its
    // place, byte for byte and with its attributes. The copy's name goes once all is done.
    std::string sourceCopyPath = {};
};

// Writes every change of the list or none. First every new file is written and flushed
// beside its target; only then are the targets replaced, in list order, each by an atomic
// rename, with the old file kept aside until all are in place. A removal is such a rename
// to the kept name. A failure puts back what was replaced and throws: EResNotFound,
// EFCreateError or EFDeleteError naming the file it is about (a game file, or a side file
// of the switch, or the kept copy a restore reads), EWriteError, ESwitchBusy, or EGameFolderNotWhole when a file could not go
// back either. A file that already holds its entry's bytes is left untouched. Steps that
// meet a file held open by another program for a moment (a virus scanner) try again for a
// short while. Whatever a killed switch left beside gameFiles (every game file of the
// folder, not only the changed ones) is finished first, under the same lock, which every
// copy of the program anywhere takes in turn; whileWaiting is called while it waits.
// module is the image holding the entries; by default this program. A caller that took the
// lock itself, before checking what it switches, passes it as heldLock: nothing then waits.
// Otherwise the wait for the lock lasts lockWaitMs.
void SwitchGameFiles(const std::vector<GameFileChange>& changes, const std::vector<std::string>& gameFiles,
                     HMODULE module = nullptr, const WaitingFunction& whileWaiting = {},
                     const SwitchLock* heldLock = nullptr, DWORD lockWaitMs = kSwitchLockWaitMs);
