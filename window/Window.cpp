// Window.cpp: the one window procedure every window object goes through.
#include "Window.h"

#include "Application.h"
#include "Guarded.h"
#include "win32/WideText.h"

// DestroyWindow sends its messages before it returns, when the derived part of the object is
// already gone: they reach Window::OnMessage, not an override. The handle is null if the window
// went first, as Procedure clears it.
Window::~Window()
{
    if (m_hwnd)
        DestroyWindow(m_hwnd);
}

void Window::RegisterClassOnce(const char* className, const char* iconName)
{
    // The names are ASCII, the same in every code page.
    const std::wstring wideClassName = WideFromWindows1252(className);
    const std::wstring wideIconName = WideFromWindows1252(iconName);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // A later call with the same class name stops here, so the first call's icon stays.
    if (GetClassInfoExW(Application::Instance(), wideClassName.c_str(), &existing))
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = Application::Instance();
    // The caption wants the small size; the system scales the one stored image for it.
    windowClass.hIcon = LoadIconW(Application::Instance(), wideIconName.c_str());
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(Application::Instance(), wideIconName.c_str(), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;  // the window paints its whole background itself
    windowClass.lpszClassName = wideClassName.c_str();
    RegisterClassExW(&windowClass);
}

HWND Window::CreateTopLevel(const char* className, const std::wstring& caption, DWORD style, DWORD exStyle,
                            const RECT& frame)
{
    // frame holds edges while the call wants a size: left 100 and right 740 give a width of 640.
    // The last argument carries the object to Procedure, which sets m_hwnd before this call
    // returns.
    return CreateWindowExW(exStyle, WideFromWindows1252(className).c_str(), caption.c_str(), style, frame.left,
                           frame.top, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                           Application::Instance(), this);
}

LRESULT Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cast holds only for windows made as CreateTopLevel makes them, with a Window pointer as
    // parameter. Binding comes first so that OnMessage has m_hwnd even for this message.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when no object is
    // bound yet.
    if (!self)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The last message: unbind so nothing reaches a half-destroyed object.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        // With the handle cleared, the destructor does not destroy the window a second time.
        self->m_hwnd = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    bool isHandled = false;
    RunGuarded([&] {
        result = self->OnMessage(message, wParam, lParam);
        isHandled = true;
    });
    // When OnMessage throws, the answer is 0, which for WM_NCCREATE makes the window's creation
    // fail.
    return isHandled ? result : 0;
}
