// Application.h: the process-wide application object: its title and its main window.
#pragma once
#include <windows.h>

inline constexpr char kApplicationTitle[] = "Trobelin";

class Application {
public:
    // Call once before any window is made.
    static void Initialize(HINSTANCE instance);
    static HINSTANCE Instance();
    static const char* Title() { return kApplicationTitle; }

    // The window that owns message boxes and dialogs; null until the main window exists.
    static HWND MainWindow();
    static void SetMainWindow(HWND window);

    // Runs the message loop until the main window is gone; returns the exit code.
    static int Run();
};
