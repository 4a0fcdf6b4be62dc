// Fonts.cpp: makes the embedded blackletter face available under the name the layout uses.
#include "Fonts.h"

#include "GdiObjects.h"

#include "win32/ModuleResource.h"

namespace {

constexpr char kBlackletter[] = "Lucida Blackletter";
constexpr char kEmbeddedFace[] = "Blankenburg_UNZ1A";  // the family name inside the embedded file

int CALLBACK NoteFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) noexcept
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool IsInstalled(const char* face)
{
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
    bool isFound = false;
    const WindowDc screen;
    EnumFontFamiliesExA(screen.Get(), &wanted, NoteFound, reinterpret_cast<LPARAM>(&isFound), 0);
    return isFound;
}

// Loaded for this process only; the system keeps it until the process ends.
bool LoadEmbeddedBlackletter(HINSTANCE instance)
{
    const std::optional<std::string_view> font = FindResourceBytes(instance, "BLACKLETTER", kRawDataType);
    if (!font)
        return false;
    DWORD fontCount = 0;
    // The system copies the bytes; the pointer is only not declared const.
    return AddFontMemResourceEx(const_cast<char*>(font->data()), static_cast<DWORD>(font->size()), nullptr,
                                &fontCount) &&
           fontCount > 0;
}

}  // namespace

std::string ResolveFace(HINSTANCE instance, const std::string& face)
{
    if (face != kBlackletter)
        return face;
    static const std::string resolved = IsInstalled(kBlackletter) || !LoadEmbeddedBlackletter(instance)
                                            ? std::string(kBlackletter)
                                            : std::string(kEmbeddedFace);
    return resolved;
}
