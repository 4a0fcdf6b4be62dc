// MenuProbe.cpp: a 32-bit library that the end-to-end tests load into the running program to
// read its window's system menu. A menu belongs to the process that made it (Wine gives other
// processes nothing of it), so the reading must happen inside it.
//
//   rundll32 menuprobe.dll,Probe <main window, hex> <report file>
//
// writes one line per item of the system menu (ProbeHook.h): id, "enabled" or "grayed", text,
// separated by tabs.
#include "ProbeHook.h"

#include <windows.h>

extern const char kProbeReportRequest[] = "Trobelin menu report";

void WriteProbeReport(HWND window, FILE* report)
{
    const HMENU menu = GetSystemMenu(window, FALSE);
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        char text[256] = {};
        GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        std::fprintf(report, "%u\t%s\t%s\n", GetMenuItemID(menu, position),
                     (state & (MF_GRAYED | MF_DISABLED)) ? "grayed" : "enabled", text);
    }
}
