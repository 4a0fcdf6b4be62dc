// Elevation.h: repeating a refused switch with administrator rights, for a game installed
// where only administrators may write (Program Files).
//
// The program starts itself with the "runas" verb and the arguments
//   /version:X /folder:"<game folder>" /result:"<file>"
// and waits for it. The second process switches as the command line does, shows nothing,
// writes its one-line message into the result file (a temporary file this process made;
// it writes nowhere else) and ends with 0 or 1; this process then shows that message in
// the usual box. The file is named on the command line because an elevated process gets
// neither our environment nor our console.
#pragma once
#include "../core/Errors.h"
#include "../core/GameVersion.h"

#include <string>

// True with administrator rights: an elevated token where the system knows elevation
// (Vista and later), membership of Administrators on Windows XP.
bool IsRunningAsAdministrator();

// True when the system itself refused access to a game file. The program's own refusal of
// a read-only file gives the same code but is marked: the program clears that bit at start,
// so a bit seen at a switch was set on purpose while it ran, and administrator rights would
// not be the answer.
bool IsSystemAccessDenied(const EFCreateError& failure);

// Shows the failure with the offer to repeat the switch as administrator; on Yes runs the
// repeat, keeping the program's windows disabled meanwhile, and shows its outcome.
void OfferElevatedSwitch(const EFCreateError& failure, GameVersion version, const std::string& gameFolder);

// The text of the offer shown below the failure (Windows-1252).
std::string ElevationQuestion(GameVersion version);
