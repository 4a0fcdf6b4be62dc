// Main.cpp: application start: title, main window, message loop.
#include "Application.h"
#include "Empires.h"
#include "MessageBoxes.h"

#include <cstdlib>
#include <exception>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    Application::Initialize(instance);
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
