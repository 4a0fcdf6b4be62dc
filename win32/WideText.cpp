// WideText.cpp: conversions through MultiByteToWideChar and WideCharToMultiByte.
#include "WideText.h"

namespace {

constexpr UINT kWindows1252 = 1252;

// Converts in two calls, the first to measure, the second to fill. The size is passed explicitly,
// so no terminator is counted or needed. Empty text returns early because the system call rejects
// a size of 0.
std::wstring WideFrom(UINT codePage, std::string_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

// The text in the ANSI code page; isExact tells whether every character had its own form.
std::string AnsiFrom(std::wstring_view text, bool& isExact)
{
    // Set before the early return, so that empty text counts as exact.
    isExact = true;
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // With UTF-8 as the ANSI code page (Windows 10's "Beta: UTF-8" option) every character has
    // its form, and the system refuses both the flag and the default character.
    const bool isUtf8 = GetACP() == CP_UTF8;
    // Without this flag the system may put a similar-looking character in place of one the code
    // page lacks, and isDefaultUsed would not report it.
    const DWORD flags = isUtf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char noForm[] = {kNoAnsiForm, '\0'};
    BOOL isDefaultUsed = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, flags, text.data(), size, nullptr, 0, isUtf8 ? nullptr : noForm,
                                           isUtf8 ? nullptr : &isDefaultUsed);
    std::string ansi(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, flags, text.data(), size, ansi.data(), length, isUtf8 ? nullptr : noForm,
                        isUtf8 ? nullptr : &isDefaultUsed);
    // A length of 0 here means the conversion failed, as the text is not empty. Under UTF-8
    // isDefaultUsed stays FALSE, so the length alone decides.
    isExact = length > 0 && !isDefaultUsed;
    return ansi;
}

}  // namespace

std::wstring WideFromWindows1252(std::string_view text)
{
    return WideFrom(kWindows1252, text);
}

std::wstring WideFromAnsi(std::string_view text)
{
    return WideFrom(CP_ACP, text);
}

std::wstring WideFilePath(std::string_view fullPath)
{
    const std::wstring wide = WideFromAnsi(fullPath);
    // MAX_PATH (260) includes the terminator, so 259 characters still go unprefixed. The prefix
    // switches off the system's path normalization, hence the need for a full path.
    if (wide.size() < MAX_PATH || wide.rfind(L"\\\\?\\", 0) == 0)
        return wide;
    // A network path trades its two leading backslashes for the prefix: "\\server\share\a" becomes
    // "\\?\UNC\server\share\a". Paths already starting with "\\?\" have returned above.
    if (wide.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + wide.substr(2);
    return L"\\\\?\\" + wide;
}

// Drops the exactness result: a character without an ANSI form shows as kNoAnsiForm.
std::string AnsiFromWideMarked(std::wstring_view text)
{
    bool isExact = true;
    return AnsiFrom(text, isExact);
}

// Gives no text at all rather than an altered one; empty input yields an empty string, not
// nullopt.
std::optional<std::string> AnsiFromWide(std::wstring_view text)
{
    bool isExact = true;
    std::string ansi = AnsiFrom(text, isExact);
    if (!isExact)
        return std::nullopt;
    return ansi;
}

// Unlike AnsiFrom, it accepts the system's substitutes and reports no loss. The null default
// arguments also let it serve UTF-8, which refuses them.
std::string BytesInCodePage(std::wstring_view text, UINT codePage)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}
