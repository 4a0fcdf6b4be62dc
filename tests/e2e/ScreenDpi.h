// ScreenDpi.h: the screen DPI that programs started from now on see. Wine reads it at each
// program's start from the user's "LogPixels" value under Control Panel\Desktop, and without
// one from HKEY_CURRENT_CONFIG\Software\Fonts (96 in a new prefix); a running program keeps
// the DPI it started with. The tests share one prefix, so every change is undone.
#pragma once
#include <windows.h>

// Sets the DPI while it lives and then puts back the value there was before, or none. The
// value before is also kept aside in the registry until then, so that a run killed in
// between is undone by the next one (PutBackScreenDpi).
class ScreenDpi {
public:
    explicit ScreenDpi(DWORD dpi);
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;
    ~ScreenDpi();
    // False when the DPI could not be set, or the value before not kept aside.
    bool Set(DWORD dpi) const;

private:
    bool m_isKeptAside = false;
};

// Undoes a change that a killed run left; does nothing when there is none.
void PutBackScreenDpi();
