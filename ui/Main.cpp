// Main.cpp: application start: a command-line switch, or the main window and its loop.
#include "Application.h"
#include "CommandLineRun.h"
#include "Empires.h"
#include "MessageBoxes.h"

#include <cstdlib>
#include <exception>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int)
{
    Application::Initialize(instance);
    // With arguments the program switches and ends without its window.
    const CommandLineRequest request = ParseCommandLine(arguments ? arguments : "");
    if (request.kind != CommandLineRequest::Kind::OpenWindow)
        return RunCommandLine(request);
    try {
        TForm1 form(ParseFormLayout(LoadLayoutText(instance, "MAINFORM")));
        Form1 = &form;
        form.Create();
        form.Show();
        const int exitCode = Application::Run();
        Form1 = nullptr;
        return exitCode;
    } catch (const std::exception& failure) {
        // Only a broken executable gets here: the window could not be built at all.
        ErrorBox(failure.what());
        return 1;
    }
}

// The library's default terminate handler names the exception type, and brings the whole C++
// name demangler (about 50 KB) with it. Nothing is printed from a GUI program anyway.
namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
}  // namespace __gnu_cxx
