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
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!original)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCPAINT && IsAllClientArea(window))
        return 0;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    }
    return CallWindowProcA(original, window, message, wParam, lParam);
}

}  // namespace

void SkipEmptyFramePainting(HWND control)
{
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control, GWLP_WNDPROC));
    if (!original || original == FramelessProcedure || GetWindowLongPtrA(control, GWLP_USERDATA))
        return;
    // The user data first: the new procedure must find it from its first message on.
    SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(original));
    if (!SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FramelessProcedure)))
        SetWindowLongPtrA(control, GWLP_USERDATA, 0);
}
