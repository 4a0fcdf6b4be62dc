// TextFitProbe.cpp: a 32-bit library that the end-to-end tests load into the running program
// to measure each control's text in the font the control really has. Fonts belong to the
// process that made them, so the measuring must happen inside it.
//
//   rundll32 textfitprobe.dll,Probe <main window, hex> <report file>
//
// writes one line per control (ProbeHook.h):
//   id, class, style, client width, height, face asked, height asked, face got, line height,
//   one-line width, wrapped width and height at the client width, the same at the client
//   width less 4, how many of the text's characters the font has no drawing for, text (UTF-8)
// separated by tabs. The controls are Unicode windows: their texts are read and measured in
// UTF-16, as they draw them.
#include "ProbeHook.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

SIZE Wrapped(HDC dc, const std::wstring& text, LONG width)
{
    RECT area{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    return {area.right, area.bottom};
}

// Characters the selected font has no drawing for: a bitmap face made for another code page
// shows a bar or a box in their place, however well the text fits.
int CountMissingGlyphs(HDC dc, const std::wstring& text)
{
    if (text.empty())
        return 0;
    std::wstring glyphs(text.size(), L'\0');
    if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), reinterpret_cast<WORD*>(glyphs.data()),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return static_cast<int>(text.size());
    int missing = 0;
    for (wchar_t glyph : glyphs)
        missing += glyph == 0xFFFF;
    return missing;
}

std::string Utf8(const std::wstring& text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), length, nullptr,
                        nullptr);
    return utf8;
}

BOOL CALLBACK MeasureControl(HWND control, LPARAM reportFile)
{
    FILE* report = reinterpret_cast<FILE*>(reportFile);
    char className[64] = {};
    GetClassNameA(control, className, sizeof className);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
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
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &line);
    const SIZE wrapped = Wrapped(dc, text, client.right);
    const SIZE wrappedInside = Wrapped(dc, text, client.right - 4);
    const int missingGlyphs = CountMissingGlyphs(dc, text);
    SelectObject(dc, old);
    ReleaseDC(control, dc);

    std::fprintf(report, "%d\t%s\t%08lx\t%ld\t%ld\t%s\t%ld\t%s\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%d\t%s\n",
                 GetDlgCtrlID(control), className, static_cast<unsigned long>(GetWindowLongA(control, GWL_STYLE)),
                 client.right, client.bottom, asked.lfFaceName, asked.lfHeight, faceGot, metrics.tmHeight, line.cx,
                 wrapped.cx, wrapped.cy, wrappedInside.cx, wrappedInside.cy, missingGlyphs, Utf8(text).c_str());
    return TRUE;
}

}  // namespace

extern const char kProbeReportRequest[] = "Trobelin text fit report";

void WriteProbeReport(HWND window, FILE* report)
{
    EnumChildWindows(window, MeasureControl, reinterpret_cast<LPARAM>(report));
}
