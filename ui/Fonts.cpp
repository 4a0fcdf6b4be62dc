// Fonts.cpp
#include "Fonts.h"

namespace {

constexpr char kBlackletter[] = "Lucida Blackletter";
constexpr char kEmbeddedFace[] = "Blankenburg_UNZ1A";  // the family name inside the embedded file

// Called once for each match; returning 0 ends the enumeration, as one match is enough.
int CALLBACK NoteFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) noexcept
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// DEFAULT_CHARSET lets the face match in any character set. The name is cut to 31 characters, the
// most lfFaceName holds beside its null.
bool IsInstalled(const char* face)
{
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
    bool isFound = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(screen, &wanted, NoteFound, reinterpret_cast<LPARAM>(&isFound), 0);
    ReleaseDC(nullptr, screen);
    return isFound;
}

// Loaded for this process only; the system keeps it until the process ends.
bool LoadEmbeddedBlackletter(HINSTANCE instance)
{
    const HRSRC resource = FindResourceA(instance, "BLACKLETTER", MAKEINTRESOURCEA(10));  // RT_RCDATA
    const HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
    if (!loaded)
        return false;
    DWORD fontCount = 0;
    // A returned handle alone is not enough: at least one font must have been added.
    return AddFontMemResourceEx(LockResource(loaded), SizeofResource(instance, resource), nullptr, &fontCount) &&
           fontCount > 0;
}

}  // namespace

// Other faces pass through unchanged. The blackletter is settled once, on its first request: the
// installed font wins, then the embedded one under its own family name. If neither is there the
// original name stays, and GDI picks a substitute.
std::string ResolveFace(HINSTANCE instance, const std::string& face)
{
    if (face != kBlackletter)
        return face;
    static const std::string resolved = IsInstalled(kBlackletter) || !LoadEmbeddedBlackletter(instance)
                                            ? std::string(kBlackletter)
                                            : std::string(kEmbeddedFace);
    return resolved;
}
