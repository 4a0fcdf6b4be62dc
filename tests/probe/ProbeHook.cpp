// ProbeHook.cpp: the hook and the rundll32 entry that every probe library shares.
#include "ProbeHook.h"

#include <cstdlib>
#include <string>

namespace {

HMODULE g_module = nullptr;

void WriteReport(HWND window, ATOM reportPath)
{
    char path[MAX_PATH] = {};
    if (!GlobalGetAtomNameA(reportPath, path, sizeof path))
        return;
    FILE* report = std::fopen(path, "w");
    if (!report)
        return;
    WriteProbeReport(window, report);
    std::fputs("end\n", report);
    std::fclose(report);
}

LRESULT CALLBACK ReportHook(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == RegisterWindowMessageA(kProbeReportRequest))
        WriteReport(message->hwnd, static_cast<ATOM>(message->wParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

extern "C" {

__declspec(dllexport) void CALLBACK Probe(HWND, HINSTANCE, LPSTR arguments, int)
{
    char* rest = nullptr;
    const HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::strtoul(arguments, &rest, 16)));
    while (rest && *rest == ' ')
        ++rest;
    if (!window || !rest || !*rest)
        return;
    const std::string reportPath = rest;
    const HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, ReportHook, g_module,
                                         GetWindowThreadProcessId(window, nullptr));
    if (!hook)
        return;
    const ATOM path = GlobalAddAtomA(reportPath.c_str());
    DWORD_PTR ignored = 0;
    // The first message after the hook is set can reach the window before its thread knows of
    // the hook; a harmless one goes first.
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
    SendMessageTimeoutA(window, RegisterWindowMessageA(kProbeReportRequest), path, 0, SMTO_NORMAL, 60000, &ignored);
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
