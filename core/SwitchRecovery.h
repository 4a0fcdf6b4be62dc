// SwitchRecovery.h: finishing a switch that a killed run left half done. While its journal
// exists the kept files hold the old game: they go back, and then every side file goes.
#pragma once
#include "SwitchJournal.h"
#include "SwitchLock.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// When a folder is opened: finishes what a killed switch left beside these game files (all
// in one folder): puts the old files back if it was killed while replacing, and deletes its
// side files. Does nothing while another copy is switching, unless heldLock is this
// caller's own lock on the folder; a failure waits for the next start or switch, which
// finishes first as well.
void TryFinishInterruptedSwitch(const std::vector<std::string>& gameFiles,
                                const SwitchLock* heldLock = nullptr) noexcept;

// The same at the start of a switch, whose caller holds the switch lock and gives its held
// game folder (SwitchLock::Folder(); null: none could be opened). Throws EFCreateError when
// the journal cannot be read or an old file cannot go back; then the next try does it again.
// module holds the entries.
void FinishInterruptedSwitch(const std::vector<std::string>& gameFiles, HMODULE module, HANDLE folder);

struct RollBackFailure {
    std::string gameFilePath;
    DWORD error = 0;
};

// Puts the game files back as they were before the switch: each kept file returns to its
// place, and a file the switch created is removed if it still holds the entry the switch
// wrote, or for a restore the kept copy it put there while that copy is still there (one the
// player put there since, or the last whole copy of the player's file, is left alone). Deletes the journal once every row
// is back; otherwise keeps it for the next try and returns the first failure (the journal
// itself when it cannot be deleted). module holds the entries; by default this program.
std::optional<RollBackFailure> RollBack(const std::string& journalPath, const std::vector<JournalRow>& rows,
                                        HMODULE module = nullptr);

// Leftover side files, once no journal needs them. Only these exact names are touched, and
// a folder or a link of the same name is left alone. Those of the game files in the held
// folder go through its handle; a file elsewhere (the virtualised on.ini) by its path.
void DeleteSideFiles(const std::vector<std::string>& gameFiles, HANDLE folder);
