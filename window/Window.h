// Window.h: a window object bound to its HWND, with failures stopped at the window procedure.
// Its class is a Unicode one: texts reach it as the system's W functions take them.
#pragma once
#include <windows.h>

#include <string>

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const { return m_hwnd; }

protected:
    // Registers (once) a class whose procedure forwards to OnMessage.
    static void RegisterClassOnce(const char* className, const char* iconName);
    HWND CreateTopLevel(const char* className, const std::wstring& caption, DWORD style, DWORD exStyle,
                        const RECT& frame);

    // Handles one message of this window. Exceptions thrown here are shown with the error
    // box and go no further: they must never unwind through the system's frames.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hwnd = nullptr;
};
