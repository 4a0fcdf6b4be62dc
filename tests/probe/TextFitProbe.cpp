// TextFitProbe.cpp: a 32-bit library that the end-to-end tests load into the running program
// to measure each control's text in the font the control really has. Fonts belong to the
// process that made them, so the measuring must happen inside it.
//
//   rundll32 textfitprobe.dll,Probe <main window, hex> <report file>
//
// sets a hook on the window's thread, which Windows runs inside the program, and sends the
// window a message of its own carrying the report's path as a global atom (Wine hands a hook
// an empty WM_COPYDATA). The hook writes one line per control:
//   id, class, style, client width, height, face asked, height asked, face got, line height,
//   one-line width, wrapped width and height at the client width, the same at the client
//   width less 4, text
// separated by tabs.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char kReportRequest[] = "Trobelin text fit report";

HMODULE g_module = nullptr;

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

void WriteReport(HWND window, ATOM reportPath)
{
    char path[MAX_PATH] = {};
    if (!GlobalGetAtomNameA(reportPath, path, sizeof path))
        return;
    FILE* report = std::fopen(path, "w");
    if (!report)
        return;
    EnumChildWindows(window, MeasureControl, reinterpret_cast<LPARAM>(report));
    std::fputs("end\n", report);
    std::fclose(report);
}

}  // namespace

extern "C" {

__declspec(dllexport) LRESULT CALLBACK MeasureHook(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == RegisterWindowMessageA(kReportRequest))
        WriteReport(message->hwnd, static_cast<ATOM>(message->wParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

__declspec(dllexport) void CALLBACK Probe(HWND, HINSTANCE, LPSTR arguments, int)
{
    char* rest = nullptr;
    const HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::strtoul(arguments, &rest, 16)));
    while (rest && *rest == ' ')
        ++rest;
    if (!window || !rest || !*rest)
        return;
    const std::string reportPath = rest;
    const HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, MeasureHook, g_module,
                                         GetWindowThreadProcessId(window, nullptr));
    if (!hook)
        return;
    const ATOM path = GlobalAddAtomA(reportPath.c_str());
    DWORD_PTR ignored = 0;
    // The first message after the hook is set can reach the window before its thread knows of
    // the hook; a harmless one goes first.
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
    SendMessageTimeoutA(window, RegisterWindowMessageA(kReportRequest), path, 0, SMTO_NORMAL, 60000, &ignored);
    GlobalDeleteAtom(path);
    UnhookWindowsHookEx(hook);
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}
