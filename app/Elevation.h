// Elevation.h: repeating a refused switch with administrator rights, for a game installed
// where only administrators may write (Program Files).
//
// The program starts itself with the "runas" verb and the arguments
//   /version:X /folder:"<game folder>" /result:"<file>"
// and waits for it. The second process switches as the command line does, shows nothing,
// writes its one-line message into the result file (a temporary file this process made;
// it writes nowhere else) and ends with the command line's exit code (app/CommandLineRun.h),
// or kResultNotWrittenExitCode when it could not write that file; this process then shows
// the message in the usual box. The file is named on the command line because an elevated
// process gets neither our environment nor our console.
#pragma once
#include "core/Errors.h"
#include "core/GameFolder.h"
#include "core/GameVersion.h"
#include "win32/ProcessRights.h"

#include <string>

// True when the failure is the system's refusal of access to a file of the switch (a game
// file, or the journal of a switch left half done) for lack of rights, so that
// administrator rights can help. Not for the program's own refusal of a read-only file,
// which gives the same code but is marked (a bit set on purpose), not for a folder named
// like the game file, and not for a file another program holds: the file is opened again
// with the rights a switch needs, and only "access denied" counts, for the file or, where
// the file opens, for a new file in its folder.
bool IsSystemAccessDenied(const Exception& failure);

// Notes which file this program was started from, first thing in a window run: the repeat
// starts the file at that path only while it is still this very file.
void NoteThisProgramsFile();

// True when the window offers the repeat for this failure: it runs without administrator
// rights, and IsSystemAccessDenied. The rights are asked first: the look behind the refusal
// opens the refused file for writing and makes a new file beside it, which a window with
// administrator rights does nowhere it has not checked.
bool IsRepeatOffered(const Exception& failure);

// Shows the failure with the offer to repeat the switch as administrator; on Yes runs the
// repeat, keeping the program's windows disabled meanwhile, and shows its outcome. The
// repeat gets the folder the game files are in, the very folder whose file was refused.
void OfferElevatedSwitch(const Exception& failure, GameVersion version, const GameFolder& folder);

// A path on a drive letter mapped to a network share, in its "\\server\share\..." form,
// which the elevated process can reach (it does not see the player's drive letters); any
// other path as it is.
std::string UniversalPathOf(const std::string& path);

// What the second process left: its exit code and the message of its result file (UTF-16).
struct ElevatedOutcome {
    bool isSwitched = false;
    std::wstring message;  // for the usual box
};
// A success counts only with its message: a process that ended with 0 but wrote no result
// (it could not, or something else ran) is reported as such, never as a silent success.
ElevatedOutcome ReadElevatedOutcome(unsigned long exitCode, const std::string& resultPath);
