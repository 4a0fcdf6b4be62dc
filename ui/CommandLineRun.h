// CommandLineRun.h: a switch asked for on the command line, done without the window.
#pragma once
#include "../core/CommandLine.h"

// Switches with the same commands, checks and texts as the buttons and reports the one-line
// outcome: into the result file when one is named, else to the console the program was
// started from, else in the usual box. Returns the exit code: 0 switched, 1 the switch
// failed, 2 bad arguments (the usage line is the message).
int RunCommandLine(const CommandLineRequest& request);
