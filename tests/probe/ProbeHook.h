// ProbeHook.h: what each probe library has of its own; ProbeHook.cpp does the rest.
//
//   rundll32 <probe>.dll,Probe <main window, hex> <report file>
//
// sets a hook on the window's thread, which Windows runs inside the program, and sends the
// window a message of its own carrying the report's path as a global atom (Wine hands a hook
// an empty WM_COPYDATA). Inside the program, the hook opens the report and calls
// WriteProbeReport, then the file ends with "end".
#pragma once
#include <windows.h>

#include <cstdio>

// The name of the probe's own window message, unique to each probe.
extern const char kProbeReportRequest[];

// Writes the probe's lines about window into report; runs inside the program.
void WriteProbeReport(HWND window, FILE* report);
