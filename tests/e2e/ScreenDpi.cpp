// ScreenDpi.cpp: the user's LogPixels value, changed for a test and always put back.
#include "ScreenDpi.h"

namespace {

// Saves the current value under a second registry key before writing the new one, so that key's
// presence marks a change still to be undone, even by a later process.
constexpr char kDesktopKey[] = "Control Panel\\Desktop";
constexpr char kDpiValue[] = "LogPixels";
constexpr char kKeptKey[] = "Software\\Trobelin tests";
constexpr char kKeptValue[] = "LogPixels before";
constexpr DWORD kNoValue = 0xFFFFFFFF;  // there was no LogPixels value

bool ReadDword(const char* key, const char* name, DWORD& value)
{
    DWORD size = sizeof value;
    return RegGetValueA(HKEY_CURRENT_USER, key, name, RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS;
}

bool WriteDword(const char* key, const char* name, DWORD value)
{
    return RegSetKeyValueA(HKEY_CURRENT_USER, key, name, REG_DWORD, &value, sizeof value) == ERROR_SUCCESS;
}

}  // namespace

ScreenDpi::ScreenDpi(DWORD dpi)
{
    // Must come first: a killed run's DPI would otherwise be saved as the value before,
    // overwriting the real one.
    PutBackScreenDpi();
    DWORD before = kNoValue;
    // With no value set, before stays kNoValue, and that marker is what gets saved.
    ReadDword(kDesktopKey, kDpiValue, before);
    m_isKeptAside = WriteDword(kKeptKey, kKeptValue, before);
    Set(dpi);
}

bool ScreenDpi::Set(DWORD dpi) const
{
    return m_isKeptAside && WriteDword(kDesktopKey, kDpiValue, dpi);
}

ScreenDpi::~ScreenDpi()
{
    PutBackScreenDpi();
}

void PutBackScreenDpi()
{
    DWORD before = 0;
    if (!ReadDword(kKeptKey, kKeptValue, before))
        return;
    if (before == kNoValue)
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kDesktopKey, kDpiValue);
    else
        WriteDword(kDesktopKey, kDpiValue, before);
    // Deleted last, so a run killed before this line leaves the saved value and the next one
    // restores again.
    RegDeleteKeyA(HKEY_CURRENT_USER, kKeptKey);
}
