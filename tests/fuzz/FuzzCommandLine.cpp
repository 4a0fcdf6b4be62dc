// FuzzCommandLine.cpp: any bytes as the command line's text. Beside the sanitizers' checks, a
// switch it asks for must survive being written back for the administrator's repeat: the
// repeat would otherwise switch another version, or another folder, than the player asked.
#include "core/CommandLineParse.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz_command_line: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ParsedArguments parsed = ParseArguments(std::string_view(reinterpret_cast<const char*>(data), size));
    const CommandLineRequest& request = parsed.request;
    if (!parsed.droppedPaths.empty() && request.kind != CommandLineRequest::Kind::OpenWindow)
        Fail("words to look up on the disk beside an option");
    if (request.kind != CommandLineRequest::Kind::Switch)
        return 0;
    if (!request.folder.empty() && request.folder.back() != '\\' && request.folder.back() != '/')
        Fail("a folder without its separator at the end");
    const std::optional<std::string> written = FormatSwitchArguments(request.version, request.folder, request.resultFile);
    if (!written)
        return 0;  // a double quote: the repeat is refused
    const CommandLineRequest repeated = ParseArguments(*written).request;
    if (repeated.kind != request.kind || repeated.version != request.version || repeated.folder != request.folder ||
        repeated.resultFile != request.resultFile)
        Fail("the switch written back for the repeat reads as another request");
    return 0;
}
