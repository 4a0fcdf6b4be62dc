// The system's texts for its error codes, in languages other than English.
#include "core/Errors.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

// Wine and Windows keep every language's texts; the language is asked for explicitly, so
// the test does not depend on the locale it runs under. The texts come in the ANSI code page.
TEST(SystemErrorText, KeepsLettersAboveAsciiAndDropsOnlyBlanksAndFullStops)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the expected texts are Windows-1252; code page " << GetACP();
    struct Case { DWORD error; WORD language; const char* text; };
    const Case cases[] = {
        {ERROR_ACCESS_DENIED, MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH), "Acc\xe8s refus\xe9"},
        {ERROR_ACCESS_DENIED, MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN), "Acceso denegado"},
        {ERROR_INVALID_NAME, MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN), "Nombre inv\xe1lido"},
        {ERROR_ACCESS_DENIED, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), "Access denied"},
    };
    for (const Case& c : cases) {
        char* raw = nullptr;
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, c.error, c.language, reinterpret_cast<char*>(&raw), 0, nullptr);
        const std::string system = raw ? raw : "<no text>";
        LocalFree(raw);
        EXPECT_EQ(SystemErrorText(c.error, c.language), c.text) << "system text: \"" << system << "\"";
    }
}
