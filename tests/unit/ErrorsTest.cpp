// The system's texts inside the program's messages, in languages other than English.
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

// The failures that are no plain refusal to create a file say what they are, in Spanish,
// around the system's own text.
TEST(FailureText, UnreadableJournalAndTakenKeptNameSayWhatHappened)
{
    struct Case { std::string text; std::string expected; };
    const Case cases[] = {
        {EJournalUnreadable("C:\\Juegos\\AoK\\trobelin.jnl", ERROR_INVALID_DATA).what(),
         "No se puede leer \"C:\\Juegos\\AoK\\trobelin.jnl\", el registro de un cambio de versi\xf3n que qued\xf3 a "
         "medias. " + SystemErrorText(ERROR_INVALID_DATA) +
             ". Mientras no se pueda leer, Trobelin no cambia nada en la carpeta del juego"},
        {EKeptNameTaken("C:\\Juegos\\AoK\\Empires2.ex!").what(),
         "Ya hay un archivo \"C:\\Juegos\\AoK\\Empires2.ex!\" que no es de Trobelin. El cambio necesita ese nombre "
         "para guardar el archivo del juego mientras lo sustituye: mu\xe9valo a otra carpeta o b\xf3rrelo y pruebe "
         "de nuevo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}
