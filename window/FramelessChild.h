// FramelessChild.h: controls that are all client area skip the system's frame painting.
#pragma once
#include <windows.h>

// Lets the control answer the frame painting itself while its window is all client area (no
// border, edge or scroll bar): the system's painting draws nothing there, yet under Wine it
// takes a device context of its own for each control each time the window is shown, some
// 0.4 ms apiece. A control with a frame still has it painted by the system. The control's
// own procedure is kept in its GWLP_USERDATA, which the system's controls leave to the
// program; nothing else may use it on such a control.
void SkipEmptyFramePainting(HWND control);
