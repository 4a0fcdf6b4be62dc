// FramelessChild.cpp: a subclass that answers WM_NCPAINT for a window with no frame.
#include "FramelessChild.h"

namespace {

bool IsAllClientArea(HWND window)
{
    RECT whole{}, client{};
    if (!GetWindowRect(window, &whole) || !GetClientRect(window, &client))
        return false;
    return whole.right - whole.left == client.right && whole.bottom - whole.top == client.bottom;
}

// The control's own procedure sits in its user data: read there, not from a window
// property, which Wine keeps in its server and so costs a round trip on every message.
LRESULT CALLBACK FramelessProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!original)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCPAINT && IsAllClientArea(window))
        return 0;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    return CallWindowProcW(original, window, message, wParam, lParam);
}

}  // namespace

void SkipEmptyFramePainting(HWND control)
{
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC));
    if (!original || original == FramelessProcedure || GetWindowLongPtrW(control, GWLP_USERDATA))
        return;
    // The user data first: the new procedure must find it from its first message on.
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(original));
    if (!SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FramelessProcedure)))
        SetWindowLongPtrW(control, GWLP_USERDATA, 0);
}
