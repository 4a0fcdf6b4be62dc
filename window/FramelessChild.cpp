// FramelessChild.cpp: a subclass that answers WM_NCPAINT for a window with no frame.
#include "FramelessChild.h"

namespace {

// The control's own window procedure, kept on the control.
constexpr char kOriginalProcedure[] = "TrobelinFramelessOriginal";

bool IsAllClientArea(HWND window)
{
    RECT whole{}, client{};
    if (!GetWindowRect(window, &whole) || !GetClientRect(window, &client))
        return false;
    return whole.right - whole.left == client.right && whole.bottom - whole.top == client.bottom;
}

LRESULT CALLBACK FramelessProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto original = reinterpret_cast<WNDPROC>(GetPropA(window, kOriginalProcedure));
    if (!original)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCPAINT && IsAllClientArea(window))
        return 0;
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropA(window, kOriginalProcedure);
    }
    return CallWindowProcA(original, window, message, wParam, lParam);
}

}  // namespace

void SkipEmptyFramePainting(HWND control)
{
    const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control, GWLP_WNDPROC));
    if (!original || original == FramelessProcedure)
        return;
    // The property first: the new procedure must find it from its first message on.
    if (!SetPropA(control, kOriginalProcedure, reinterpret_cast<HANDLE>(original)))
        return;
    if (!SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FramelessProcedure)))
        RemovePropA(control, kOriginalProcedure);
}
