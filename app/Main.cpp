// Main.cpp: application start: a command-line switch, or the main window and its loop.
#include "CommandLineRun.h"
#include "MainWindow.h"
#include "PlayerTexts.h"
#include "window/Application.h"
#include "window/MessageBoxes.h"
#include "win32/SystemLibrary.h"

#include <exception>

namespace {

constexpr char kProgramName[] = "Trobelin";

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int)
{
    // Before anything loads a library: none from the folder the program was started from.
    LoadLibrariesFromTheSystemOnly();
    Application::Initialize(instance, kProgramName, [](const std::exception* failure) { return FailureText(failure); });
    // With arguments the program switches and ends without its window.
    const CommandLineRequest request = ParseCommandLine(arguments ? arguments : "");
    if (request.kind != CommandLineRequest::Kind::OpenWindow)
        return RunCommandLine(request);
    try {
        MainWindow window(ParseFormLayout(LoadLayoutText(instance, "MAINFORM")));
        window.Create();
        window.Show();
        return Application::Run();
    } catch (const std::exception& failure) {
        // Only a broken executable gets here: the window could not be built at all.
        ErrorBox(FailureText(failure));
        return 1;
    }
}
