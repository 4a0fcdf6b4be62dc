// CommandLineRun.h: a switch or a question asked on the command line, done without the window.
#pragma once
#include "core/CommandLine.h"

#include <exception>

// The exit codes, for the batch files that act on them (the help, kHelpText, lists all but
// kResultNotWrittenExitCode, which only the elevated repeat ends with).
inline constexpr int kDoneExitCode = 0;
inline constexpr int kFailedExitCode = 1;        // any other failure; an unknown version; nothing to restore
inline constexpr int kUsageExitCode = 2;         // bad arguments
// The elevated repeat that could not write its result file: whatever the switch did, the
// program that asked cannot tell, and must not take it for success.
inline constexpr int kResultNotWrittenExitCode = 3;
inline constexpr int kNoGameExitCode = 4;        // the folder holds no game
inline constexpr int kFileInUseExitCode = 5;     // the game or another program has a file open
inline constexpr int kNoRightsExitCode = 6;      // the system refused for lack of rights
inline constexpr int kSwitchBusyExitCode = 7;    // another copy kept switching the folder

// The exit code a failure ends the command line with.
int ExitCodeFor(const std::exception& failure);

// Switches with the same commands, checks and texts as the buttons, or reads the installed
// version as the window's label does, and reports the one-line outcome: into the result file
// when one is named, else to standard output when that is a file or a pipe, else to the
// console the program was started from, else in the usual box. Returns the exit code: one of
// those above (with bad arguments the message names the word not understood, then gives the
// usage line; /? prints the help). /status:<version> ends with 0 only for that version.
// A folder given must hold the game, as "Cambiar" requires. With a result file (the repeat
// with administrator rights, which always names its folder), and in any run with such rights
// (core/SwitchLock.h), no link the player's programs could have made may lie in the way of
// the game files. A switch after which the game's executable is gone is a failure.
int RunCommandLine(const CommandLineRequest& request);
