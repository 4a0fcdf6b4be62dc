// SwitchRecovery.h: finishing a switch that a killed run left half done. While its journal
// exists the kept files hold the old game: they go back, and then every side file goes.
#pragma once
#include "SwitchJournal.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// What a start does to these game files (all in one folder), as a command that only looks:
// opens a hold on their folder without waiting (core/GameFolderHold.h), which finishes what
// a killed switch left. Does nothing while another copy is switching; a failure waits for the
// next command, which finishes first as well.
void TryFinishInterruptedSwitch(const std::vector<std::string>& gameFiles) noexcept;

// Finishes what a killed switch left beside these game files: puts the old files back if it
// was killed while replacing, and deletes its side files. Run once by each hold
// (core/GameFolderHold.h), under its lock, through its held game folder (null: none could be
// opened, and nothing was left in it). Throws EJournalUnreadable or EFCreateError when the
// journal cannot be read or an old file cannot go back; then the next command does it again.
// module holds the entries.
void FinishInterruptedSwitch(const std::vector<std::string>& gameFiles, HMODULE module, HANDLE folder);

struct RollBackFailure {
    std::string gameFilePath;
    DWORD error = 0;
};

// Puts the game files back as they were before the switch, each reached by its name through
// the held game folder (core/FileReach.h): each kept file returns to its place, and a file the switch created is removed if it still holds the entry the switch
// wrote, or for a restore the kept copy it put there while that copy is still there (one the
// player put there since, or the last whole copy of the player's file, is left alone). Deletes the journal once every row
// is back; otherwise keeps it for the next try and returns the first failure (the journal
// itself when it cannot be deleted). module holds the entries; by default this program.
std::optional<RollBackFailure> RollBack(HANDLE folder, const std::string& journalPath,
                                        const std::vector<JournalRow>& rows, HMODULE module = nullptr);

// Leftover side files, once no journal needs them. Only these exact names are touched, and
// a folder or a link of the same name is left alone. Each goes through the handle of the
// held folder, or of its own folder for a file elsewhere (core/FileReach.h).
void DeleteSideFiles(const std::vector<std::string>& gameFiles, HANDLE folder);
