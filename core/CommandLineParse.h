// CommandLineParse.h: the command line read into a request from its text alone, and written
// back. No Win32 here: the text is the player's (or another program's), so this part is
// fuzzed on the host (tests/fuzz); whether a bare word names a file is asked of the disk by
// ParseCommandLine (core/CommandLine.h).
#pragma once
#include "VersionNames.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // Status: /status:2.0B asks whether that version is installed, so that the exit code
    // alone answers a batch file.
    std::optional<GameVersion> askedVersion;
    std::string folder;      // empty: the folder stored in aok.ini; else ends in a backslash
    std::string resultFile;  // empty: the message goes to the console or a box
    // Invalid: the first word not understood, as typed (an unknown option, a wrong value, an
    // option given twice, a word that names no file); empty when every word was understood
    // but they ask for no command, or for more than one.
    std::string unknownWord;
};

struct ParsedArguments {
    CommandLineRequest request;
    // With no option at all, the words (files dropped on the icon): the window opens only
    // when each names an existing file or folder, else the request is Invalid.
    std::vector<std::string> droppedPaths;
};

// The arguments after the program's name, as WinMain receives them; the rules are
// ParseCommandLine's. Option names are matched with their ASCII letters in any case.
ParsedArguments ParseArguments(std::string_view arguments);

// The arguments that ask for this switch, quoted so that ParseCommandLine reads them back;
// nullopt when the folder or the file holds a double quote, which no quoting carries
// through (and no Windows name holds): such a command line would name something else.
std::optional<std::string> FormatSwitchArguments(GameVersion version, const std::string& folder,
                                                 const std::string& resultFile);
