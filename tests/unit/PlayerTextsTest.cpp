// The sentences the player reads, built around names, paths and the system's own texts:
// each pinned here, word for word, once. Every other test asserts what happened.
#include "app/PlayerTexts.h"

#include "core/Errors.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

TEST(PlayerTexts, EachFailureSaysWhatHappenedAroundTheSystemsText)
{
    const std::string exe = "C:\\Juegos\\AoK\\Empires2.exe";
    const std::string held = SystemErrorText(ERROR_SHARING_VIOLATION);
    const std::string notWhole = "\rNo se han podido devolver todos los archivos: la carpeta del juego no est\xe1 "
                                 "completa. Trobelin la dejar\xe1 como estaba la pr\xf3xima vez que se abra";
    struct Case { std::string text; std::string expected; };
    const Case cases[] = {
        {FailureText(EFCreateError(exe, ERROR_SHARING_VIOLATION)), "Cannot create file \"" + exe + "\". " + held},
        {FailureText(EFCreateError(exe, ERROR_ACCESS_DENIED, true)),
         "Cannot create file \"" + exe + "\". " + SystemErrorText(ERROR_ACCESS_DENIED)},
        {FailureText(EJournalUnreadable("C:\\Juegos\\AoK\\trobelin.jnl", ERROR_INVALID_DATA)),
         "No se puede leer \"C:\\Juegos\\AoK\\trobelin.jnl\", el registro de un cambio de versi\xf3n que qued\xf3 a "
         "medias. " + SystemErrorText(ERROR_INVALID_DATA) +
             ". Mientras no se pueda leer, Trobelin no cambia nada en la carpeta del juego"},
        {FailureText(EKeptNameTaken("C:\\Juegos\\AoK\\Empires2.ex!")),
         "Ya hay un archivo \"C:\\Juegos\\AoK\\Empires2.ex!\" que no es de Trobelin. El cambio necesita ese nombre "
         "para guardar el archivo del juego mientras lo sustituye: mu\xe9valo a otra carpeta o b\xf3rrelo y pruebe "
         "de nuevo"},
        {FailureText(EFDeleteError("C:\\Juegos\\AoK\\on.ini", ERROR_SHARING_VIOLATION)),
         "No se puede borrar el archivo \"C:\\Juegos\\AoK\\on.ini\". " + held},
        // The failure that stopped the switch, closed by a full stop unless it has one.
        {FailureText(EGameFolderNotWhole(std::make_exception_ptr(EFCreateError(exe, ERROR_SHARING_VIOLATION)))),
         "Cannot create file \"" + exe + "\". " + held + "." + notWhole},
        {FailureText(EGameFolderNotWhole(std::make_exception_ptr(std::runtime_error("Ya termina.")))), "Ya termina." + notWhole},
        {FailureText(ESwitchBusy()),
         "Otra copia de Trobelin est\xe1 cambiando el juego en este momento. Pruebe de nuevo cuando termine"},
        {FailureText(ESwitchBusy("C:\\Juegos\\AoK\\trobelin.lck")),
         "Otra copia de Trobelin est\xe1 cambiando el juego en este momento. Pruebe de nuevo cuando termine.\rSi no "
         "hay otra copia de Trobelin abierta, \"C:\\Juegos\\AoK\\trobelin.lck\" no es de Trobelin: mu\xe9valo a otra "
         "carpeta o b\xf3rrelo y pruebe de nuevo"},
        {FailureText(ELinkRefused("C:\\Juegos\\AoK")),
         "\"C:\\Juegos\\AoK\" es un enlace que lleva a otro sitio. Con permisos de administrador Trobelin no "
         "escribe a trav\xe9s de enlaces que otros programas pueden cambiar"},
        {FailureText(EOtherNameRefused(exe)),
         "\"" + exe + "\" tiene tambi\xe9n otro nombre, que puede estar fuera de la carpeta del juego. Con permisos "
         "de administrador Trobelin no cambia archivos con m\xe1s de un nombre"},
        {FailureText(ENoGame()), "El directorio seleccionado no contiene Age of Empires, seleccione otro"},
        {FailureText(EResNotFound("TESTFILE9")), "Resource TESTFILE9 not found"},
        {FailureText(EWriteError()), "Stream write error"},
        {FailureText(EIniFileException("C:\\Trobelin\\aok.ini")), "Unable to write to C:\\Trobelin\\aok.ini"},
        {FailureText(ENoFolderDialog()), "No se puede abrir el di\xe1logo de carpetas de Windows"},
        {FailureText(nullptr), "Unexpected failure"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

TEST(PlayerTexts, ResultsAndTheRepeatsWordsNameWhatTheyAreAbout)
{
    struct Case { std::string text; std::string expected; };
    const Case cases[] = {
        {SwitchedText(GameVersion::V20), "Cambiado a Empires 2.0!"},
        {SwitchedText(GameVersion::V20A), "Cambiado a Empires 2.0A!"},
        {SwitchedText(GameVersion::V20B), "Cambiado a Empires 2.0B!"},
        {RestoredText({"Empires2.exe", "age.dll"}), "Restaurados: Empires2.exe, age.dll"},
        {RestoredText({"age.dll"}), "Restaurados: age.dll"},
        {ElevationQuestion(GameVersion::V20B),
         "Trobelin no tiene permisos de administrador para escribir en la carpeta del juego.\r"
         "\xbfRepetir el cambio a la versi\xf3n 2.0B con permisos de administrador?"},
        {CannotRepeatForQuotesText("C:\\Juegos\\\"AoK\"\\"),
         "No se puede repetir el cambio con permisos de administrador: la carpeta \"C:\\Juegos\\\"AoK\"\\\" lleva "
         "comillas (\"), que no pueden pasar a la l\xednea de comandos"},
        {CannotRepeatText(ERROR_ACCESS_DENIED),
         "No se puede repetir el cambio con permisos de administrador. " + SystemErrorText(ERROR_ACCESS_DENIED)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}
