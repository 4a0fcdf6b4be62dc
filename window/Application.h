// Application.h: the process-wide services: the program's instance and title, its main
// window, and the message loop.
#pragma once
#include <windows.h>

#include <exception>
#include <optional>
#include <string>

namespace Application {

// What a failure says to the player; null for a failure of no known type.
using FailureTextFunction = std::wstring (*)(const std::exception* failure);

// Call once before any window is made. The title (Windows-1252) is the caption of the program's boxes;
// failureText puts into words a failure that ends a handler (window/Guarded.h).
void Initialize(HINSTANCE instance, const char* title, FailureTextFunction failureText);
HINSTANCE Instance();
const char* Title();
std::wstring FailureText(const std::exception* failure);

// The window that owns message boxes and dialogs; null until the main window exists.
HWND MainWindow();
void SetMainWindow(HWND window);

// Runs the message loop until the main window is gone; returns the exit code.
int Run();

// Dispatches the messages waiting for this thread, while a handler waits for something and
// the window must keep painting. A WM_QUIT is kept in quit, not posted again at once (a
// posted quit would come straight back and wake every wait): the caller posts it once it
// has stopped waiting, and the main loop then ends.
void DispatchPendingMessages(std::optional<int>& quit);

}  // namespace Application
