// Main.cpp: application start: a command-line switch, or the main window and its loop.
#include "CommandLineRun.h"
#include "Elevation.h"
#include "MainWindow.h"
#include "PlayerTexts.h"
#include "window/Application.h"
#include "window/MessageBoxes.h"
#include "win32/ProcessRights.h"
#include "win32/SystemLibrary.h"
#include "win32/WideText.h"

#include <exception>
#include <string>

namespace {

constexpr char kProgramName[] = "Trobelin";

// The arguments after the program's name, read as the player typed them and put into the ANSI
// code page in which the program works with paths: a character it has no exact form for
// becomes kNoAnsiForm, so that a folder holding one is refused instead of named wrong. The
// name is skipped as the runtime skips it for WinMain: quoted, or up to the first blank.
std::string ArgumentsOfThisProcess()
{
    const wchar_t* line = GetCommandLineW();
    if (!line)
        return {};
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line)
            ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return AnsiFromWideMarked(line);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // Before anything loads a library: none from the folder the program was started from.
    LoadLibrariesFromTheSystemOnly();
    // A program opened as administrator has the rights already: its failures' steps differ.
    Application::Initialize(instance, kProgramName, [](const std::exception* failure) {
        return FailureText(failure, IsRunningAsAdministrator() ? FailureReader::WindowAsAdministrator
                                                               : FailureReader::Window);
    });
    // With arguments the program switches and ends without its window.
    const CommandLineRequest request = ParseCommandLine(ArgumentsOfThisProcess());
    if (request.kind != CommandLineRequest::Kind::OpenWindow)
        return RunCommandLine(request);
    NoteThisProgramsFile();
    try {
        MainWindow window(ParseFormLayout(LoadLayoutText(instance, "MAINFORM")));
        window.Create();
        window.Show();
        return Application::Run();
    } catch (...) {
        // Only a broken executable, or a system out of what a window needs, gets here: the window could not be built at all.
        ErrorBox(WindowNotBuiltText());
        return 1;
    }
}
