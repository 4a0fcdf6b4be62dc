// Application.cpp: start-up services and the message loop.
#include "Application.h"

namespace {
HINSTANCE g_instance = nullptr;
HWND g_mainWindow = nullptr;
}

void Application::Initialize(HINSTANCE instance)
{
    g_instance = instance;
}

HINSTANCE Application::Instance() { return g_instance; }
HWND Application::MainWindow() { return g_mainWindow; }
void Application::SetMainWindow(HWND window) { g_mainWindow = window; }

int Application::Run()
{
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Tab, Enter and arrow keys move between the main window's controls as in a dialog.
        if (g_mainWindow && IsDialogMessageA(g_mainWindow, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;  // nothing is saved on the way out
}
