// ShellStub.cpp: a shell library of an older system, for ShellLibraryTest: it has the
// folder dialog and ShellExecute but no SHParseDisplayName. Never called, only bound.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" {
__declspec(dllexport) void* SHBrowseForFolderW(void*) { return nullptr; }
__declspec(dllexport) BOOL SHGetPathFromIDListW(void*, wchar_t*) { return FALSE; }
__declspec(dllexport) HRESULT SHGetMalloc(void**) { return E_FAIL; }
__declspec(dllexport) HINSTANCE ShellExecuteA(HWND, const char*, const char*, const char*, const char*, int)
{
    return nullptr;
}
}
