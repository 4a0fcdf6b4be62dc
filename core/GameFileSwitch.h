// GameFileSwitch.h: puts a set of game files in place all together or not at all.
#pragma once
#include "GameFolderHold.h"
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

// A switch as a command of its own, which opens its hold (core/GameFolderHold.h).
struct SwitchRequest {
    std::vector<GameFileChange> changes;  // replaced in this order
    // Every game file of the folder, not only the changed ones: whatever a killed switch left
    // beside any of them is finished first, under the same lock.
    std::vector<std::string> gameFiles;
    HMODULE module = nullptr;  // the image holding the entries; none: this program
    SwitchTurn turn = {};      // its turn among the copies of the program (core/SwitchLock.h)
};

// Writes every change or none, through the hold's game folder, once the hold has finished
// what a killed switch left (a hold that has not fails with that reason, or ESwitchBusy).
// First every new file is written and flushed beside its target; only then are the targets
// replaced, in order, each by an atomic rename, with the old file kept aside until all are in
// place. A removal is such a rename to the kept name. A file that already holds its entry's bytes is left untouched. Steps that meet
// a file held open by another program for a moment (a virus scanner) try again for a short
// while. A failure puts back what was replaced and throws: EResNotFound, EFCreateError or
// EFDeleteError naming the file it is about (a game file, a side file of the switch, or the
// kept copy a restore reads), EWriteError, ESwitchBusy, or EGameFolderNotWhole when a file
// could not go back either.
void SwitchGameFiles(const std::vector<GameFileChange>& changes, const GameFolderHold& hold);
// The same as a command of its own: opens its hold on request.gameFiles first.
void SwitchGameFiles(const SwitchRequest& request);
