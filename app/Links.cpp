// Links.cpp: opening the group's addresses.
#include "Links.h"

#include "window/Application.h"
#include "window/ShellLibrary.h"

// Passes the address to the shell on behalf of the main window, and silently does nothing when
// CanOpenAddresses is false.
void OpenAddress(const char* address)
{
    const ShellLibrary& shell = ShellLibrary::Get();
    if (shell.CanOpenAddresses())
        shell.Execute(Application::MainWindow(), "open", address, nullptr, nullptr, SW_SHOW);
}
