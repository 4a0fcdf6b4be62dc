// FileDisposition.h: deleting an open file by its handle.
#pragma once
#include <windows.h>

// Marks the file open as handle (opened with DELETE access) to be deleted once its last
// handle closes: the very file that handle opened, whatever its name leads to by then.
// False where the system refused.
bool DeleteWhenClosed(HANDLE file);
