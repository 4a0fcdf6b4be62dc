// FileRetry.h: file steps that wait out another program holding the file for a moment.
//
// On-access virus scanners, the search indexer, sync clients and Explorer open a file right
// after it is written or renamed, often without delete sharing, for tens to hundreds of
// milliseconds. A rename, delete or exclusive open in that moment fails although nothing is
// wrong, so each such step is tried again for a short while, as installers do.
#pragma once
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>

// How long one step waits for a file to be let go: long enough for a scanner, short enough
// that a player never waits long for a file that stays held (the running game).
inline constexpr DWORD kHeldFileWaitMs = 2000;

// True when error, met on a step that touches these files, comes from another program that
// has one of them open (or a deleted one still open), rather than from rights or a missing
// file. Access denied is the system's answer for both, so it is told apart by looking.
bool IsHeldByAnotherProgram(DWORD error, std::initializer_list<const std::string*> paths);

// Runs step (0 or a system error) until it succeeds, fails for another reason than a held
// file, or kHeldFileWaitMs have passed. A step still refused for a held file at the end
// reports ERROR_SHARING_VIOLATION, whatever code the system gave, so that it reads as held
// and never as a lack of rights.
DWORD RetryWhileHeld(std::initializer_list<const std::string*> paths, const std::function<DWORD()>& step);

// How many pauses this process has made so far for a file that another program held: the
// tests' only way to see that a step met such a file and waited it out.
unsigned long HeldFilePauses();

// The first of paths that another program holds now, or the first path when none does: the
// file an error about a held file should name.
const std::string& HeldPathAmong(std::initializer_list<const std::string*> paths);

// The usual single steps, each retried as above; 0 or the system's error.
DWORD MoveFileRetrying(const std::string& from, const std::string& to, DWORD flags);
DWORD DeleteFileRetrying(const std::string& path);
// The same through the handle of a held folder (win32/FolderFiles.h): each path stands for
// the file of folder named by its last part, and is where the look at who holds it looks.
DWORD DeleteInRetrying(HANDLE folder, const std::string& path);
DWORD RenameInRetrying(HANDLE folder, const std::string& fromPath, const std::string& toPath, bool replaceIfExists);
