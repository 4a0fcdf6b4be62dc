// DisabledWindows.h: the program's windows made deaf to input while something else runs.
#pragma once
#include <windows.h>

#include <vector>

// Disables the thread's other enabled top-level windows and enables them again on exit.
class DisabledWindows {
public:
    DisabledWindows()
    {
        EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&m_windows));
        for (HWND window : m_windows)
            EnableWindow(window, FALSE);
    }
    DisabledWindows(const DisabledWindows&) = delete;
    DisabledWindows& operator=(const DisabledWindows&) = delete;
    ~DisabledWindows()
    {
        for (HWND window : m_windows)
            if (IsWindow(window))
                EnableWindow(window, TRUE);
    }

private:
    static BOOL CALLBACK Collect(HWND window, LPARAM windows) noexcept
    {
        if (IsWindowVisible(window) && IsWindowEnabled(window))
            reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
        return TRUE;
    }
    std::vector<HWND> m_windows;
};
