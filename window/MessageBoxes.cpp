// MessageBoxes.cpp: message boxes owned by the main window.
#include "MessageBoxes.h"

#include "Application.h"
#include "win32/WideText.h"

#include <windows.h>

void InfoBox(const std::wstring& text)
{
    MessageBoxW(Application::MainWindow(), text.c_str(), WideFromWindows1252(Application::Title()).c_str(), MB_OK);
}

std::wstring ErrorBoxText(std::wstring message)
{
    if (!message.empty() && message.back() > L'.')
        message += L'.';
    return message;
}

namespace {

int ShowErrorBox(const std::wstring& text, UINT buttons)
{
    const HWND owner = Application::MainWindow();
    const HWND active = GetActiveWindow();
    const HWND focus = GetFocus();
    // The owner is disabled while the box is up, so no other input reaches the program.
    const int answer = MessageBoxW(owner, text.c_str(), WideFromWindows1252(Application::Title()).c_str(),
                                   buttons | MB_ICONSTOP);
    if (active && IsWindow(active))
        SetActiveWindow(active);
    if (focus && IsWindow(focus))
        SetFocus(focus);
    return answer;
}

}  // namespace

void ErrorBox(const std::wstring& message)
{
    ShowErrorBox(ErrorBoxText(message), MB_OK);
}

bool ErrorQuestionBox(const std::wstring& message, const std::wstring& question)
{
    return ShowErrorBox(ErrorBoxText(message) + L"\r\r" + question, MB_YESNO) == IDYES;
}
