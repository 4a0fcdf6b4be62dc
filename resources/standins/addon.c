/* addon.c: a stand-in for the add-on library age.dll. It names its marker file. */
#include <windows.h>

__declspec(dllexport) const char* AddonMarkerFile(void)
{
    return "on.ini";
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)instance; (void)reason; (void)reserved;
    return TRUE;
}
