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

namespace {

int ShowErrorBox(const std::string& text, UINT buttons)
{
    const HWND owner = Application::MainWindow();
    const HWND active = GetActiveWindow();
    const HWND focus = GetFocus();
    // The owner is disabled while the box is up, so no other input reaches the program.
    const int answer = MessageBoxA(owner, text.c_str(), Application::Title(), buttons | MB_ICONSTOP);
    if (active && IsWindow(active))
        SetActiveWindow(active);
    if (focus && IsWindow(focus))
        SetFocus(focus);
    return answer;
}

}  // namespace

void ErrorBox(const std::string& message)
{
    ShowErrorBox(ErrorBoxText(message), MB_OK);
}

bool ErrorQuestionBox(const std::string& message, const std::string& question)
{
    return ShowErrorBox(ErrorBoxText(message) + "\r\r" + question, MB_YESNO) == IDYES;
}
