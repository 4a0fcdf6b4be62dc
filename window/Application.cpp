// Application.cpp: start-up services and the message loop.
#include "Application.h"

#include "win32/WideText.h"

namespace {
HINSTANCE g_instance = nullptr;
const char* g_title = "";
Application::FailureTextFunction g_failureText = nullptr;
HWND g_mainWindow = nullptr;
}  // namespace

namespace Application {

void Initialize(HINSTANCE instance, const char* title, FailureTextFunction failureText)
{
    g_instance = instance;
    g_title = title;
    g_failureText = failureText;
}

HINSTANCE Instance() { return g_instance; }
const char* Title() { return g_title; }

std::wstring FailureText(const std::exception* failure)
{
    if (g_failureText)
        return g_failureText(failure);
    return WideFromWindows1252(failure ? failure->what() : "");
}
HWND MainWindow() { return g_mainWindow; }
void SetMainWindow(HWND window) { g_mainWindow = window; }

int Run()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab, Enter and arrow keys move between the main window's controls as in a dialog.
        if (g_mainWindow && IsDialogMessageW(g_mainWindow, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;  // nothing is saved on the way out
}

void DispatchPendingMessages(std::optional<int>& quit)
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit = static_cast<int>(message.wParam);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace Application
