// TopLevelWindows.h: finding another process's windows from outside.
#pragma once
#include <windows.h>

// A visible top-level window of the process, of the class (any case; any class when null),
// that accept takes (any, without accept); null if it has none now.
HWND FindVisibleTopLevel(DWORD processId, const char* className, bool (*accept)(HWND) = nullptr);
