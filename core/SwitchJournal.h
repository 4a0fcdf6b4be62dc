// SwitchJournal.h: the record that makes a switch all or nothing even when the process is
// killed. It exists from just before the first game file is replaced until the last one is
// in place; while it exists the kept files hold the truth, and a clean-up puts them back
// (core/SwitchRecovery.h).
#pragma once
#include "JournalText.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// One fixed name per game folder: "trobelin.jnl", no longer than "Empires2.exe".
std::string JournalPathFor(const std::string& gameFolder);

// Writes and flushes the journal; false with GetLastError() set when it could not. A game
// file in the journal's folder is recorded by its name, any other (the virtualised copy of
// on.ini) by its full path.
bool WriteJournal(const std::string& journalPath, const std::vector<JournalRow>& rows);
// The same through the handle of the journal's folder (win32/FolderFiles.h): the journal is
// made there as a new file, after what stood at its name has shown to be a plain file.
bool WriteJournal(HANDLE folder, const std::string& journalPath, const std::vector<JournalRow>& rows);

// The rows of the journal at journalPath, read through the handle of its folder (and each
// kept file looked at through core/FileReach.h), or nullopt with GetLastError() set when it cannot
// be read, names a file that is not one of knownGameFiles (compared by file name, ignoring
// case), or a restore's copy that is not one of that game file's kept copies beside it: a
// damaged or foreign journal never makes a clean-up touch another file, and a caller that
// knows only some of the files never undoes part of a switch. A last line without its line
// break, cut by a power cut before the journal reached the disk, reads as no row, unless a
// kept file beside a game file says that a replace got further than the journal did.
std::optional<std::vector<JournalRow>> ReadJournal(HANDLE folder, const std::string& journalPath,
                                                   const std::vector<std::string>& knownGameFiles);
