// CommandLine.cpp: the command line's parse, with the disk asked about files dropped on the icon.
#include "CommandLine.h"

#include "win32/Paths.h"

#include <windows.h>

#include <algorithm>

CommandLineRequest ParseCommandLine(const std::string& arguments)
{
    ParsedArguments parsed = ParseArguments(arguments);
    const auto named = std::find_if_not(parsed.droppedPaths.begin(), parsed.droppedPaths.end(), PathExists);
    if (named != parsed.droppedPaths.end()) {
        parsed.request.kind = CommandLineRequest::Kind::Invalid;
        parsed.request.unknownWord = *named;
    }
    return parsed.request;
}
