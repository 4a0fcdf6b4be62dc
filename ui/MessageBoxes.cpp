// MessageBoxes.cpp: message boxes owned by the main window.
#include "MessageBoxes.h"

#include "Application.h"

#include <windows.h>

void InfoBox(const std::string& text)
{
    MessageBoxA(Application::MainWindow(), text.c_str(), Application::Title(), MB_OK);
}

std::string ErrorBoxText(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

void ErrorBox(const std::string& message)
{
    const HWND owner = Application::MainWindow();
    const HWND active = GetActiveWindow();
    const HWND focus = GetFocus();
    // The owner is disabled while the box is up, so no other input reaches the program.
    MessageBoxA(owner, ErrorBoxText(message).c_str(), Application::Title(), MB_OK | MB_ICONSTOP);
    if (active && IsWindow(active))
        SetActiveWindow(active);
    if (focus && IsWindow(focus))
        SetFocus(focus);
}
