// TextFitProbe.cpp: a 32-bit library that the end-to-end tests load into the running program
// to measure each control's text in the font the control really has. Fonts belong to the
// process that made them, so the measuring must happen inside it.
//
//   rundll32 textfitprobe.dll,Probe <main window, hex> <report file>
//
// writes one line per control (ProbeHook.h):
//   id, class, style, client width, height, face asked, height asked, face got, line height,
//   one-line width, wrapped width and height at the client width, the same at the client
//   width less 4, text
// separated by tabs.
#include "ProbeHook.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

SIZE Wrapped(HDC dc, const std::string& text, LONG width)
{
    RECT area{0, 0, width, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    return {area.right, area.bottom};
}

BOOL CALLBACK MeasureControl(HWND control, LPARAM reportFile)
{
    FILE* report = reinterpret_cast<FILE*>(reportFile);
    char className[64] = {};
    GetClassNameA(control, className, sizeof className);
    std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    RECT client{};
    GetClientRect(control, &client);

    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    LOGFONTA asked{};
    GetObjectA(font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT), sizeof asked, &asked);
    const HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    char faceGot[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof faceGot, faceGot);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SIZE line{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &line);
    const SIZE wrapped = Wrapped(dc, text, client.right);
    const SIZE wrappedInside = Wrapped(dc, text, client.right - 4);
    SelectObject(dc, old);
    ReleaseDC(control, dc);

    std::fprintf(report, "%d\t%s\t%08lx\t%ld\t%ld\t%s\t%ld\t%s\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%s\n",
                 GetDlgCtrlID(control), className, static_cast<unsigned long>(GetWindowLongA(control, GWL_STYLE)),
                 client.right, client.bottom, asked.lfFaceName, asked.lfHeight, faceGot, metrics.tmHeight, line.cx,
                 wrapped.cx, wrapped.cy, wrappedInside.cx, wrappedInside.cy, text.c_str());
    return TRUE;
}

}  // namespace

extern const char kProbeReportRequest[] = "Trobelin text fit report";

void WriteProbeReport(HWND window, FILE* report)
{
    EnumChildWindows(window, MeasureControl, reinterpret_cast<LPARAM>(report));
}
