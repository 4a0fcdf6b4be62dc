// VersionProbe.cpp: a 32-bit library that the end-to-end tests load into the running program to
// read the Windows version the program is told, which Wine sets per program.
//
//   rundll32 versionprobe.dll,Probe <main window, hex> <report file>
//
// writes one line (ProbeHook.h): "<major>.<minor>". GetVersionEx would say 6.2 for any later
// Windows to a program whose manifest does not name it; the system's own call says the truth.
#include "ProbeHook.h"

#include <windows.h>

extern const char kProbeReportRequest[] = "Trobelin version report";

void WriteProbeReport(HWND, FILE* report)
{
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (rtlGetVersion && rtlGetVersion(&version) == 0)
        std::fprintf(report, "%lu.%lu\n", version.dwMajorVersion, version.dwMinorVersion);
}
