// CommandLineRun.h: a switch or a question asked on the command line, done without the window.
#pragma once
#include "../core/CommandLine.h"

// Switches with the same commands, checks and texts as the buttons, or reads the installed
// version as the window's label does, and reports the one-line outcome: into the result file
// when one is named, else to standard output when that is a file or a pipe, else to the
// console the program was started from, else in the usual box. Returns the exit code:
// 0 switched or a known version, 1 the switch failed or the version is unknown or there is
// no game, 2 bad arguments (the usage line is the message).
int RunCommandLine(const CommandLineRequest& request);
