// Window.cpp: the one window procedure every window object goes through.
#include "Window.h"

#include "Application.h"
#include "Guarded.h"

Window::~Window()
{
    if (m_hwnd)
        DestroyWindow(m_hwnd);
}

void Window::RegisterClassOnce(const char* className, const char* iconName)
{
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(Application::Instance(), className, &existing))
        return;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = Application::Instance();
    // The caption wants the small size; the system scales the one stored image for it.
    windowClass.hIcon = LoadIconA(Application::Instance(), iconName);
    windowClass.hIconSm = static_cast<HICON>(LoadImageA(Application::Instance(), iconName, IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;  // the window paints its whole background itself
    windowClass.lpszClassName = className;
    RegisterClassExA(&windowClass);
}

HWND Window::CreateTopLevel(const char* className, const char* caption, DWORD style, DWORD exStyle, const RECT& frame)
{
    return CreateWindowExA(exStyle, className, caption, style, frame.left, frame.top, frame.right - frame.left,
                           frame.bottom - frame.top, nullptr, nullptr, Application::Instance(), this);
}

LRESULT Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(m_hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->m_hwnd = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The last message: unbind so nothing reaches a half-destroyed object.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->m_hwnd = nullptr;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    bool isHandled = false;
    RunGuarded([&] {
        result = self->OnMessage(message, wParam, lParam);
        isHandled = true;
    });
    return isHandled ? result : 0;
}
