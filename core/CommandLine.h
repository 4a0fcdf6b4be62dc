// CommandLine.h: the arguments that switch a version, or ask which one is installed,
// without opening the window.
//   Trobelin.exe /version:2.0|2.0A|2.0B [/folder:"C:\Juegos\AoK"]
//   Trobelin.exe /status [/folder:"C:\Juegos\AoK"]
//   Trobelin.exe /restore [/folder:"C:\Juegos\AoK"]
//   Trobelin.exe /?
// An option may start with "/", "-" or "--" alike. The program's elevated repeat of a switch
// adds /result:"file" (see app/Elevation.h).
#pragma once
#include "GameVersion.h"

#include <optional>
#include <string>

struct CommandLineRequest {
    enum class Kind {
        OpenWindow,  // no option at all: none, or files dropped on the program's icon
        Help,        // /?, /help: how to use the command line
        Switch,
        Status,      // the installed version
        Restore,     // the player's own files that switches kept go back
        Invalid,     // anything else, a word that names no file too: the usage line is shown
    };
    Kind kind = Kind::OpenWindow;
    GameVersion version = GameVersion::V20;
    std::string folder;      // empty: the folder stored in aok.ini; else ends in a backslash
    std::string resultFile;  // empty: the message goes to the console or a box
};

// Parses the arguments after the program's name, as WinMain receives them. Only options make
// a command-line run; words without one alone open the window when each names an existing
// file or folder (dropped on the program's icon), and are an error otherwise, as beside
// options (a folder given without /folder: must not switch another). Names are matched in
// any case, each may appear once. A value may be quoted in whole or in part;
// backslashes are plain characters, so "C:\Juegos\AoK\" keeps its last backslash.
CommandLineRequest ParseCommandLine(const std::string& arguments);

// The arguments that ask for this switch, quoted so that ParseCommandLine reads them back;
// nullopt when the folder or the file holds a double quote, which no quoting carries
// through (and no Windows name holds): such a command line would name something else.
std::optional<std::string> FormatSwitchArguments(GameVersion version, const std::string& folder,
                                                 const std::string& resultFile);
