// CommandLineRun.h: a switch or a question asked on the command line, done without the window.
#pragma once
#include "core/CommandLine.h"

// The exit code of the elevated repeat that could not write its result file: whatever the
// switch did, the program that asked cannot tell, and must not take it for success.
inline constexpr int kResultNotWrittenExitCode = 3;

// Switches with the same commands, checks and texts as the buttons, or reads the installed
// version as the window's label does, and reports the one-line outcome: into the result file
// when one is named, else to standard output when that is a file or a pipe, else to the
// console the program was started from, else in the usual box. Returns the exit code:
// 0 switched or a known version, 1 the switch failed or the version is unknown or there is
// no game, 2 bad arguments (the usage line is the message), kResultNotWrittenExitCode.
// A folder given must hold the game, as "Cambiar" requires. With a result file (the repeat
// with administrator rights, which always names its folder) no link the player's programs
// could have made may lie in the way of the game files.
int RunCommandLine(const CommandLineRequest& request);
