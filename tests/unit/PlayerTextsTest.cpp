// The sentences the player reads, built around names, paths and the system's own texts:
// each pinned here, word for word, once. Every other test asserts what happened.
#include "app/PlayerTexts.h"

#include "core/Errors.h"
#include "win32/WideText.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

TEST(PlayerTexts, EachFailureSaysWhatHappenedAroundTheSystemsTextAndWhatToDo)
{
    const std::string exe = "C:\\Juegos\\AoK\\Empires2.exe";
    const std::string held = SystemErrorText(ERROR_SHARING_VIOLATION);
    const std::string denied = SystemErrorText(ERROR_ACCESS_DENIED);
    const std::string closeTheGame = "Puede que Age of Kings siga abierto, u otro programa tenga abierto el archivo: "
                                     "cierra el juego y prueba de nuevo";
    const std::string runAsAdministrator =
        "Windows no deja escribir ah\xed con los permisos que tiene Trobelin: si no lo abriste como administrador, "
        "\xe1" "brelo con el bot\xf3n derecho, \xab" "Ejecutar como administrador\xbb, y prueba de nuevo";
    const std::string journal = "No se puede leer \"C:\\Juegos\\AoK\\trobelin.jnl\", el registro de un cambio de "
                                "versi\xf3n que qued\xf3 a medias. ";
    const std::string journalStops = ". Mientras no se pueda leer, Trobelin no cambia nada en la carpeta del juego. ";
    const std::string notWhole = "\rNo se han podido devolver todos los archivos: la carpeta del juego no est\xe1 "
                                 "completa. Trobelin la dejar\xe1 como estaba la pr\xf3xima vez que se abra";
    const std::string busy = "Otra copia de Trobelin est\xe1 cambiando el juego en este momento. Prueba de nuevo "
                             "cuando termine";
    const std::string storeElsewhere = "Copia Trobelin.exe en una carpeta en la que puedas escribir, como Documentos, y "
                                       "elige de nuevo la carpeta del juego";
    struct Case { std::wstring text; std::string expected; };  // expected in Windows-1252
    const Case cases[] = {
        // The words of the box of old first, then the next step.
        {FailureText(EFCreateError(exe, ERROR_SHARING_VIOLATION)),
         "Cannot create file \"" + exe + "\". " + held + ". " + closeTheGame},
        {FailureText(EFCreateError(exe, ERROR_ACCESS_DENIED)),
         "Cannot create file \"" + exe + "\". " + denied + ". " + runAsAdministrator},
        {FailureText(EFCreateError(exe, ERROR_ACCESS_DENIED, FileRefusal::ReadOnlyOnPurpose)),
         "Cannot create file \"" + exe + "\". " + denied +
             ". El archivo es de solo lectura y Trobelin no lo cambia: si quieres cambiarlo, qu\xedtale la marca "
             "\xab" "Solo lectura\xbb en sus propiedades (bot\xf3n derecho, Propiedades) y prueba de nuevo"},
        {FailureText(EFCreateError(exe, ERROR_ACCESS_DENIED, FileRefusal::FolderInTheWay)),
         "Cannot create file \"" + exe + "\". " + denied +
             ". En su lugar hay una carpeta con ese nombre: mu\xe9vela a otro sitio y prueba de nuevo"},
        {FailureText(EFCreateError(exe, ERROR_DISK_FULL)),
         "Cannot create file \"" + exe + "\". " + SystemErrorText(ERROR_DISK_FULL) +
             ". El disco est\xe1 lleno: libera espacio en \xe9l y prueba de nuevo"},
        {FailureText(EFCreateError(exe, ERROR_HANDLE_DISK_FULL)),
         "Cannot create file \"" + exe + "\". " + SystemErrorText(ERROR_HANDLE_DISK_FULL) +
             ". El disco est\xe1 lleno: libera espacio en \xe9l y prueba de nuevo"},
        {FailureText(EFCreateError(exe, ERROR_WRITE_PROTECT)),
         "Cannot create file \"" + exe + "\". " + SystemErrorText(ERROR_WRITE_PROTECT) +
             ". El disco est\xe1 protegido contra escritura: quita la protecci\xf3n y prueba de nuevo"},
        // No step the player could take: the system's words alone.
        {FailureText(EFCreateError(exe, ERROR_PATH_NOT_FOUND)),
         "Cannot create file \"" + exe + "\". " + SystemErrorText(ERROR_PATH_NOT_FOUND)},
        {FailureText(EJournalUnreadable("C:\\Juegos\\AoK\\trobelin.jnl", ERROR_INVALID_DATA)),
         journal + SystemErrorText(ERROR_INVALID_DATA) + journalStops +
             "Mu\xe9velo a otra carpeta (gu\xe1rdalo, por si acaso) y vuelve a cambiar de versi\xf3n: el cambio "
             "escribe de nuevo los archivos del juego"},
        {FailureText(EJournalUnreadable("C:\\Juegos\\AoK\\trobelin.jnl", ERROR_SHARING_VIOLATION)),
         journal + held + journalStops + closeTheGame},
        {FailureText(EKeptNameTaken("C:\\Juegos\\AoK\\Empires2.ex!")),
         "Ya hay un archivo \"C:\\Juegos\\AoK\\Empires2.ex!\" que no es de Trobelin. El cambio necesita ese nombre "
         "para guardar el archivo del juego mientras lo sustituye: mu\xe9velo a otra carpeta o b\xf3rralo y prueba "
         "de nuevo"},
        {FailureText(EFDeleteError("C:\\Juegos\\AoK\\on.ini", ERROR_SHARING_VIOLATION)),
         "No se puede borrar el archivo \"C:\\Juegos\\AoK\\on.ini\". " + held + ". " + closeTheGame},
        // The failure that stopped the switch, closed by a full stop unless it has one.
        {FailureText(EGameFolderNotWhole(std::make_exception_ptr(EFCreateError(exe, ERROR_SHARING_VIOLATION)))),
         "Cannot create file \"" + exe + "\". " + held + ". " + closeTheGame + "." + notWhole},
        {FailureText(EGameFolderNotWhole(std::make_exception_ptr(std::runtime_error("Ya termina.")))), "Ya termina." + notWhole},
        {FailureText(ESwitchBusy()), busy},
        {FailureText(ESwitchBusy("C:\\Juegos\\AoK\\trobelin.lck")),
         busy + ".\rSi no hay otra copia de Trobelin abierta, \"C:\\Juegos\\AoK\\trobelin.lck\" no es de Trobelin: "
                "mu\xe9velo a otra carpeta o b\xf3rralo y prueba de nuevo"},
        {FailureText(ELinkRefused("C:\\Juegos\\AoK")),
         "\"C:\\Juegos\\AoK\" es un enlace que lleva a otro sitio. Con permisos de administrador Trobelin no "
         "escribe a trav\xe9s de enlaces que otros programas pueden cambiar"},
        {FailureText(EOtherNameRefused(exe)),
         "\"" + exe + "\" tiene tambi\xe9n otro nombre, que puede estar fuera de la carpeta del juego. Con permisos "
         "de administrador Trobelin no cambia archivos con m\xe1s de un nombre"},
        {FailureText(ENoGame()), "El directorio seleccionado no contiene Age of Empires, seleccione otro"},
        {FailureText(EResNotFound("TESTFILE9")),
         "Resource TESTFILE9 not found. Este Trobelin.exe est\xe1 da\xf1" "ado: desc\xe1rgalo de nuevo"},
        {FailureText(EWriteError()),
         "Stream write error. No se ha podido escribir el archivo entero: comprueba que queda espacio en el disco y "
         "prueba de nuevo"},
        {FailureText(EIniFileException("C:\\Trobelin\\aok.ini")),
         "Unable to write to C:\\Trobelin\\aok.ini. " + storeElsewhere},
        {FailureText(EIniFileException("C:\\Trobelin\\aok.ini", "C:\\Perfil\\Trobelin\\aok.ini")),
         "Unable to write to C:\\Trobelin\\aok.ini. Tampoco se puede guardar en tu perfil, en "
         "\"C:\\Perfil\\Trobelin\\aok.ini\". " + storeElsewhere},
        {FailureText(ENoFolderDialog()), "No se puede abrir el di\xe1logo de carpetas de Windows"},
        {FailureText(nullptr), "Error inesperado: cierra Trobelin y vuelve a abrirlo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, WideFromWindows1252(c.expected));
}

// A refusal for lack of rights: the window's offer box asks its question instead of a step,
// and a script is run again as administrator. Only that step differs.
TEST(PlayerTexts, NextStepForMissingRightsDependsOnWhereItIsRead)
{
    const std::string exe = "C:\\Archivos de programa\\AoK\\Empires2.exe";
    const std::string refused = "Cannot create file \"" + exe + "\". " + SystemErrorText(ERROR_ACCESS_DENIED);
    const std::string fromAScript =
        ". Windows no deja escribir ah\xed con los permisos que tiene Trobelin: ejecuta el .bat o el s\xedmbolo del "
        "sistema como administrador (bot\xf3n derecho, \xab" "Ejecutar como administrador\xbb) y prueba de nuevo";
    // Windows-1252 is one byte a letter: the lengths below count UTF-16 units as well.
    const auto w = [](const std::string& windows1252) { return WideFromWindows1252(windows1252); };
    struct Case { const char* name; std::wstring text; std::wstring expected; };
    const Case cases[] = {
        {"offer", FailureText(EFCreateError(exe, ERROR_ACCESS_DENIED), FailureReader::ElevationOffer), w(refused)},
        {"command line", FailureText(EFCreateError(exe, ERROR_ACCESS_DENIED), FailureReader::CommandLine),
         w(refused + fromAScript)},
        {"command line, delete",
         FailureText(EFDeleteError("C:\\AoK\\on.ini", ERROR_ACCESS_DENIED), FailureReader::CommandLine),
         w("No se puede borrar el archivo \"C:\\AoK\\on.ini\". " + SystemErrorText(ERROR_ACCESS_DENIED) + fromAScript)},
        // Any other failure reads the same everywhere.
        {"command line, in use", FailureText(EFCreateError(exe, ERROR_SHARING_VIOLATION), FailureReader::CommandLine),
         FailureText(EFCreateError(exe, ERROR_SHARING_VIOLATION))},
        {"command line, a cause's step",
         FailureText(EGameFolderNotWhole(std::make_exception_ptr(EFCreateError(exe, ERROR_ACCESS_DENIED))),
                     FailureReader::CommandLine)
             .substr(0, refused.size() + fromAScript.size()),
         w(refused + fromAScript)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(PlayerTexts, ResultsAndTheRepeatsWordsNameWhatTheyAreAbout)
{
    struct Case { std::wstring text; std::string expected; };  // expected in Windows-1252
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
        EXPECT_EQ(c.text, WideFromWindows1252(c.expected));
}
