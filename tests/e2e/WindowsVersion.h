// WindowsVersion.h: the Windows version that Wine reports to the program under test. Wine
// reads it at each program's start from the user's AppDefaults key named after the
// program's file (value "Version": "winxp", "win7", "win10", ...), else from the prefix's
// own setting. The tests share one prefix, so every change is undone.
#pragma once
#include <string>

// Reports the version to every Trobelin.exe started while it lives, then puts back the value
// there was before, or none. The value before is also kept aside in the registry until then,
// so that a run killed in between is undone by the next one (PutBackWindowsVersion).
class ReportedWindowsVersion {
public:
    explicit ReportedWindowsVersion(const std::string& version);
    ReportedWindowsVersion(const ReportedWindowsVersion&) = delete;
    ReportedWindowsVersion& operator=(const ReportedWindowsVersion&) = delete;
    ~ReportedWindowsVersion();
    // False when the version could not be set, or the value before not kept aside.
    bool IsSet() const { return m_isSet; }

private:
    bool m_isSet = false;
};

// The version number ("5.1", "10.0") that the program must be told in this run: the one set
// by the ReportedWindowsVersion that lives, else the prefix's own (Windows 7 in the tests').
std::string ExpectedWindowsVersionNumber();

// Undoes a change that a killed run left; does nothing when there is none.
void PutBackWindowsVersion();
