// SystemLibrary.h: system libraries come from the system's folder, never from beside the
// program.
//
// Players start the program from folders anyone's programs may write: Downloads, a shared
// folder on a LAN. A library put there under a system library's name would run inside the
// program, with its rights (an administrator's, for the repeat), as soon as the program asked
// for that library by its bare name, since Windows looks in the program's folder first.
#pragma once
#include <windows.h>

// Makes the system folder the only place a library is looked for by name, for the whole
// process, where the system can (Windows 8, and 7 and Vista with their update), and takes the
// current folder out of the search everywhere else. Called first thing at start.
void LoadLibrariesFromTheSystemOnly();

// A system library ("comctl32.dll") loaded by its full path in the system folder, so that no
// search is made for it (Windows XP), and the libraries it imports in turn are looked for in
// the system folder first, not beside the program; null where it cannot be loaded.
HMODULE LoadSystemLibrary(const char* name);
