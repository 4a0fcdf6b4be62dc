// MenuProbe.cpp: a 32-bit library that the end-to-end tests load into the running program to
// read its window's system menu. A menu belongs to the process that made it (Wine gives other
// processes nothing of it), so the reading must happen inside it.
//
//   rundll32 menuprobe.dll,Probe <main window, hex> <report file>
//
// sets a hook on the window's thread, as textfitprobe.dll does, and has it write one line per
// item of the system menu: id, "enabled" or "grayed", text, separated by tabs; then "end".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char kReportRequest[] = "Trobelin menu report";

HMODULE g_module = nullptr;

void WriteReport(HWND window, ATOM reportPath)
{
    char path[MAX_PATH] = {};
    if (!GlobalGetAtomNameA(reportPath, path, sizeof path))
        return;
    FILE* report = std::fopen(path, "w");
    if (!report)
        return;
    const HMENU menu = GetSystemMenu(window, FALSE);
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        char text[256] = {};
        GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        std::fprintf(report, "%u\t%s\t%s\n", GetMenuItemID(menu, position),
                     (state & (MF_GRAYED | MF_DISABLED)) ? "grayed" : "enabled", text);
    }
    std::fputs("end\n", report);
    std::fclose(report);
}

}  // namespace

extern "C" {

__declspec(dllexport) LRESULT CALLBACK MenuHook(int code, WPARAM wParam, LPARAM lParam)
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
    const HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, MenuHook, g_module, GetWindowThreadProcessId(window, nullptr));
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
