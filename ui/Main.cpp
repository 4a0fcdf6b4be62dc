// Main.cpp: application start: title, main window, message loop.
#include "Application.h"
#include "Empires.h"
#include "MessageBoxes.h"

#include <objbase.h>

#include <exception>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    // The folder dialog is a shell component and needs COM on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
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
