// CommandLine.h: the arguments that switch a version, or ask which one is installed,
// without opening the window.
//   Trobelin.exe /version:2.0|2.0A|2.0B [/folder:"C:\Juegos\AoK"]
//   Trobelin.exe /status[:2.0|2.0A|2.0B] [/folder:"C:\Juegos\AoK"]
//   Trobelin.exe /restore [/folder:"C:\Juegos\AoK"]
//   Trobelin.exe /?
// An option may start with "/", "-" or "--" alike. The program's elevated repeat of a switch
// adds /result:"file" (see app/Elevation.h).
#pragma once
#include "CommandLineParse.h"

#include <string>

// Parses the arguments after the program's name, as WinMain receives them. Only options make
// a command-line run; words without one alone open the window when each names an existing
// file or folder (dropped on the program's icon), and are an error otherwise, as beside
// options (a folder given without /folder: must not switch another). Names are matched in
// any case, each may appear once. A value may be quoted in whole or in part;
// backslashes are plain characters, so "C:\Juegos\AoK\" keeps its last backslash.
CommandLineRequest ParseCommandLine(const std::string& arguments);
