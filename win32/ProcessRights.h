// ProcessRights.h: what this process may do beyond what the player himself may.
#pragma once

// True with administrator rights: an elevated token where the system knows elevation
// (Vista and later), membership of Administrators on Windows XP.
bool IsRunningAsAdministrator();

// True inside Wine, which says so by its own exports in ntdll.
bool IsRunningUnderWine();

// True when a write of this process can reach where the player's own programs cannot: it
// runs as administrator on Windows. Such a process must hold and check a path the player's
// programs could have shaped (a junction, a link, a file with another name) before it opens
// anything there. Under Wine every process has the administrator's token but only the Unix
// user's rights, so there the token grants nothing a link could turn against the player, and
// a game folder behind a symbolic link (another disk, a Steam library) keeps switching.
// TROBELIN_AS_ON_WINDOWS=1 in the environment judges the token as Windows would even under
// Wine; it can only make the rule stricter, which is what the tests of the rule need.
bool HasRightsBeyondThePlayer();
