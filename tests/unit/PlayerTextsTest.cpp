// The sentences the player reads, built around names, paths and the system's own texts:
// each pinned here, word for word, once. Every other test asserts what happened.
#include "app/PlayerTexts.h"

#include "core/Errors.h"
#include "win32/FolderFiles.h"
#include "win32/WideText.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Most failures of the first table are given this path, and CannotCreate puts the same one into
// the expected text, so those rows also pin that the full path is shown, folder and all, and not
// just the file's name.
const std::string kExe = "C:\\Juegos\\AoK\\Empires2.exe";
// Three kinds of failure end with this step: a file that cannot be created, one that cannot be
// deleted and a journal that cannot be read, each with ERROR_SHARING_VIOLATION. It has no full
// stop of its own, because it is usually the end of the text; the row that goes on after it adds
// the stop.
const std::string kCloseTheGame = "Puede que Age of Kings siga abierto, u otro programa tenga abierto el archivo: "
                                  "cierra el juego y prueba de nuevo";
// What a failure of no known kind becomes for a reader at the window. The rows that expect it pass
// nullptr, std::bad_alloc and a std::runtime_error("x") wrapped in another failure, so neither the
// "x" nor the library's own words may show up. The command line has a different sentence, pinned
// in the second test.
const std::string kUnexpectedInTheWindow =
    "Error inesperado. Cierra Trobelin y vuelve a abrirlo; si se repite, descarga Trobelin.exe de nuevo";
// Opens with "\r", which puts it on a line of its own below the cause. The literal is split after
// "\xed" because a hex escape takes in every hex digit that follows: unsplit, the "a" would join
// it as \xeda, which does not fit in a char. The same split is needed wherever an accented letter
// is followed by a digit or by a letter from a to f.
const std::string kNotWhole = "\rNo se han podido devolver todos los archivos: la carpeta del juego tiene partes de dos "
                              "versiones, as\xed que no juegues todav\xed" "a. La pr\xf3xima vez que abras Trobelin, o que "
                              "cambies de versi\xf3n, volver\xe1 a poner los archivos que faltan";
// Stops without a full stop, since the rows go on with ". " and a step that differs by reader: the
// Cambiar button in the window, /folder on the command line.
const std::string kNoGame = "El directorio seleccionado no contiene Age of Empires, seleccione otro";

// The expected opening of a refused creation, up to and including the ". " after the system's
// text, so a row only has to append its next step. The offer row of the second test cuts exactly
// those last two characters off again; a change to this ending has to be made there too.
std::string CannotCreate(const std::string& path, unsigned long systemError)
{
    // The system's words are asked for while the test runs and not spelled out, as they depend on
    // the Windows or Wine it runs on. Only the words around them are pinned letter by letter.
    return "Cannot create file \"" + path + "\". " + SystemErrorText(systemError) + ". ";
}

}  // namespace

// Each row builds a failure by hand, with no file or folder touched, and compares the whole text.
// No reader is named here, and the expected steps are those for the window: the row for ENoGame
// speaks of the Cambiar button and not of /folder.
TEST(PlayerTexts, EachFailureSaysWhatHappenedAroundTheSystemsTextAndWhatToDo)
{
    // Ends in ". " so that the system's text can follow directly. Two rows share it, and only
    // their last step differs: with ERROR_INVALID_DATA the player is to move the journal away,
    // with ERROR_SHARING_VIOLATION to close what holds it open, since the journal may then still
    // be readable.
    const std::string journal = "No se puede leer \"C:\\Juegos\\AoK\\trobelin.jnl\": en \xe9l Trobelin anot\xf3 un "
                                "cambio de versi\xf3n que qued\xf3 a medias. ";
    // Its leading full stop closes the system's text, and its trailing space leads into the step,
    // so the pieces join without further punctuation.
    const std::string journalStops = ". Mientras no se pueda leer, Trobelin no cambia nada en la carpeta del juego. ";
    // Expected alone when ESwitchBusy carries no path. With a path, the row adds ".\r" and a
    // second paragraph that names the file, for a lock that no copy of Trobelin is holding.
    const std::string busy = "Otra copia de Trobelin est\xe1 cambiando el juego en este momento, en este PC o en otro "
                             "de la red. Prueba de nuevo cuando termine";
    // Closes both EIniFileException rows. With one path it follows the sentence on the program's
    // folder; with two, the sentence on the profile comes in between and this step stays the same.
    const std::string storeElsewhere = "Copia Trobelin.exe en una carpeta en la que puedas escribir, como Documentos, y "
                                       "elige de nuevo la carpeta del juego";
    // Expected for ERROR_PATH_NOT_FOUND and ERROR_BAD_NETPATH on creating, and for
    // ERROR_NETNAME_DELETED on deleting: the step follows the system's error, not the operation
    // that met it.
    const std::string unreachable = "La carpeta del juego no est\xe1 a mano: si est\xe1 en otro PC de la red o en un "
                                    "disco externo, compru\xe9" "balo, vuelve a conectarlo y prueba de nuevo";
    // The texts are built while the table is filled, before the first comparison. An exception out
    // of one FailureText call would therefore end the test with no row compared.
    struct Case { std::wstring text; std::string expected; };  // expected in Windows-1252
    // The system error alone does not settle the step. ERROR_ACCESS_DENIED appears three times
    // with the same opening and a different ending: plain, it speaks of permissions; with
    // ReadOnlyOnPurpose, of the file's mark; with FolderInTheWay, of the folder to move.
    // EGameFolderNotWhole is read through to its cause: around an EFCreateError with
    // ERROR_SHARING_VIOLATION, the text is that error's own opening and step, then "." and the
    // line on the mixed folder. A new reason for a refusal needs its own row here.
    const Case cases[] = {
        // The words of the box of old first, then the next step.
        {FailureText(EFCreateError(kExe, ERROR_SHARING_VIOLATION)), CannotCreate(kExe, ERROR_SHARING_VIOLATION) + kCloseTheGame},
        {FailureText(EFCreateError(kExe, ERROR_ACCESS_DENIED)),
         CannotCreate(kExe, ERROR_ACCESS_DENIED) +
             "Windows no deja escribir ah\xed con los permisos que tiene Trobelin: ci\xe9rralo, vuelve a abrirlo con el "
             "bot\xf3n derecho, \"Ejecutar como administrador\" (en Windows XP, \"Ejecutar como...\"), y prueba de nuevo"},
        {FailureText(EFCreateError(kExe, ERROR_ACCESS_DENIED, FileRefusal::ReadOnlyOnPurpose)),
         CannotCreate(kExe, ERROR_ACCESS_DENIED) +
             "El archivo es de solo lectura y Trobelin no lo cambia: si quieres cambiarlo, qu\xedtale la marca "
             "\"Solo lectura\" en sus propiedades (bot\xf3n derecho, Propiedades) y prueba de nuevo"},
        {FailureText(EFCreateError(kExe, ERROR_ACCESS_DENIED, FileRefusal::FolderInTheWay)),
         CannotCreate(kExe, ERROR_ACCESS_DENIED) +
             "Donde va ese archivo hay una carpeta con el mismo nombre: mu\xe9vela a otro sitio y prueba de nuevo"},
        {FailureText(EFCreateError(kExe + ".99.bak", ERROR_FILE_EXISTS, FileRefusal::KeptCopiesFull)),
         CannotCreate(kExe + ".99.bak", ERROR_FILE_EXISTS) +
             "Ya hay 99 copias .bak de ese archivo y Trobelin no borra ninguna: mueve las antiguas a otra carpeta y "
             "prueba de nuevo"},
        {FailureText(EFCreateError(kExe, ERROR_DISK_FULL)),
         CannotCreate(kExe, ERROR_DISK_FULL) + "El disco est\xe1 lleno: libera espacio en \xe9l y prueba de nuevo"},
        {FailureText(EFCreateError(kExe, ERROR_HANDLE_DISK_FULL)),
         CannotCreate(kExe, ERROR_HANDLE_DISK_FULL) + "El disco est\xe1 lleno: libera espacio en \xe9l y prueba de nuevo"},
        {FailureText(EFCreateError(kExe, ERROR_WRITE_PROTECT)),
         CannotCreate(kExe, ERROR_WRITE_PROTECT) +
             "El disco est\xe1 protegido contra escritura: quita la protecci\xf3n y prueba de nuevo"},
        {FailureText(EFCreateError(kExe, kErrorLinkAtName)),
         CannotCreate(kExe, kErrorLinkAtName) +
             "Ese archivo es un enlace que lleva a otro sitio, y Trobelin no escribe a trav\xe9s de enlaces, que otros "
             "programas pueden cambiar: pon en su lugar una copia de aquello a lo que lleva y prueba de nuevo"},
        {FailureText(EFCreateError(kExe, kErrorFileWithOtherNames)),
         CannotCreate(kExe, kErrorFileWithOtherNames) +
             "Ese archivo tiene tambi\xe9n otro nombre, que puede estar en otra carpeta, y Trobelin no cambia archivos "
             "con m\xe1s de un nombre: c\xf3pialo, borra el original, da a la copia su nombre y prueba de nuevo"},
        // Any other system error: a share gone, a drive unplugged, a name too long, the rest.
        {FailureText(EFCreateError(kExe, ERROR_PATH_NOT_FOUND)), CannotCreate(kExe, ERROR_PATH_NOT_FOUND) + unreachable},
        {FailureText(EFCreateError(kExe, ERROR_BAD_NETPATH)), CannotCreate(kExe, ERROR_BAD_NETPATH) + unreachable},
        {FailureText(EFCreateError(kExe, ERROR_FILENAME_EXCED_RANGE)),
         CannotCreate(kExe, ERROR_FILENAME_EXCED_RANGE) +
             "La ruta es demasiado larga: mueve la carpeta del juego a una de nombre m\xe1s corto, como C:\\Juegos\\AoK, "
             "y prueba de nuevo"},
        {FailureText(EFCreateError(kExe, ERROR_CRC)),
         CannotCreate(kExe, ERROR_CRC) +
             "Comprueba que la carpeta del juego sigue en su sitio y que el disco o la red responden, y prueba de nuevo"},
        {FailureText(EJournalUnreadable("C:\\Juegos\\AoK\\trobelin.jnl", ERROR_INVALID_DATA)),
         journal + SystemErrorText(ERROR_INVALID_DATA) + journalStops +
             "Mueve trobelin.jnl a otra carpeta (gu\xe1rdalo, por si acaso) y vuelve a cambiar de versi\xf3n: el cambio "
             "escribe de nuevo los archivos del juego"},
        {FailureText(EJournalUnreadable("C:\\Juegos\\AoK\\trobelin.jnl", ERROR_SHARING_VIOLATION)),
         journal + SystemErrorText(ERROR_SHARING_VIOLATION) + journalStops + kCloseTheGame},
        {FailureText(EKeptNameTaken("C:\\Juegos\\AoK\\Empires2.ex!")),
         "Ya hay un archivo \"C:\\Juegos\\AoK\\Empires2.ex!\" que no es de Trobelin. El cambio necesita ese nombre "
         "para guardar el archivo del juego mientras lo sustituye: mu\xe9velo a otra carpeta o b\xf3rralo y prueba "
         "de nuevo"},
        {FailureText(EFDeleteError("C:\\Juegos\\AoK\\on.ini", ERROR_SHARING_VIOLATION)),
         "No se puede borrar el archivo \"C:\\Juegos\\AoK\\on.ini\". " + SystemErrorText(ERROR_SHARING_VIOLATION) + ". " +
             kCloseTheGame},
        {FailureText(EFDeleteError("C:\\Juegos\\AoK\\on.ini", ERROR_NETNAME_DELETED)),
         "No se puede borrar el archivo \"C:\\Juegos\\AoK\\on.ini\". " + SystemErrorText(ERROR_NETNAME_DELETED) + ". " +
             unreachable},
        // The failure that stopped the switch, closed by a full stop unless it has one, then
        // what it left on a line of its own.
        {FailureText(EGameFolderNotWhole(std::make_exception_ptr(EFCreateError(kExe, ERROR_SHARING_VIOLATION)))),
         CannotCreate(kExe, ERROR_SHARING_VIOLATION) + kCloseTheGame + "." + kNotWhole},
        {FailureText(EGameFolderNotWhole(std::make_exception_ptr(std::runtime_error("x")))),
         kUnexpectedInTheWindow + "." + kNotWhole},
        {FailureText(ESwitchBusy()), busy},
        {FailureText(ESwitchBusy("C:\\Juegos\\AoK\\trobelin.lck")),
         busy + ".\rSi no hay otra copia de Trobelin abierta, \"C:\\Juegos\\AoK\\trobelin.lck\" no es de Trobelin: "
                "mu\xe9velo a otra carpeta o b\xf3rralo y prueba de nuevo"},
        {FailureText(ELinkRefused("C:\\Juegos\\AoK")),
         "\"C:\\Juegos\\AoK\" es un enlace que lleva a otro sitio. Con permisos de administrador Trobelin no "
         "escribe a trav\xe9s de enlaces, que otros programas pueden cambiar. Pon en su lugar una copia de aquello a "
         "lo que lleva y prueba de nuevo"},
        // Not only game files: aok.ini beside the program too.
        {FailureText(EOtherNameRefused("C:\\Trobelin\\aok.ini")),
         "\"C:\\Trobelin\\aok.ini\" tiene tambi\xe9n otro nombre, que puede estar en otra carpeta. Con permisos de "
         "administrador Trobelin no cambia archivos con m\xe1s de un nombre. C\xf3pialo, borra el original, da a la "
         "copia su nombre y prueba de nuevo"},
        {FailureText(ENoGame()), kNoGame + ". Pulsa Cambiar y elige la carpeta que contiene Empires2.exe"},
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
        {FailureText(ENoFolderDialog()),
         "No se puede abrir el di\xe1logo de carpetas de Windows. Cierra Trobelin y vuelve a abrirlo; si sigue sin "
         "abrirse, cambia la versi\xf3n desde la l\xednea de comandos, con /folder, como explica LEEME.txt"},
        // No kind, or not one of ours: never a developer's English.
        {FailureText(nullptr), kUnexpectedInTheWindow},
        {FailureText(std::bad_alloc()), kUnexpectedInTheWindow},
    };
    // The expected bytes become wide text only here, so "\xe1" is compared as U+00E1 whatever the
    // encoding of the source. The system's text inside them goes through the same conversion. Rows
    // have no names: a failing one is known by the two texts printed, and the rest are still
    // compared.
    for (const Case& c : cases)
        EXPECT_EQ(c.text, WideFromWindows1252(c.expected));
}

// The step depends on where the text is read only where the reader changes what can be done:
// missing rights (the offer asks its question; a script is run again as administrator; with
// those rights already the game goes where the player writes), no game (Cambiar, or /folder)
// and a failure of no known kind.
TEST(PlayerTexts, NextStepDependsOnWhereItIsReadOnlyWhereThatMatters)
{
    // A folder under the Spanish Program Files, where an ordinary user usually has no right to
    // write: the everyday case of the refusal that the readers below tell apart.
    const std::string exe = "C:\\Archivos de programa\\AoK\\Empires2.exe";
    // Ends in ". " like everything CannotCreate returns. The rows append their step to it, except
    // the offer's, which takes size() - 2 characters and so stops right after the system's text,
    // with no step at all.
    const std::string refused = CannotCreate(exe, ERROR_ACCESS_DENIED);
    // Expected for a refused creation, a refused deletion and a refused creation inside
    // EGameFolderNotWhole. The last shows that the reader must be handed on to the cause:
    // otherwise a script would be given the window's step.
    const std::string fromAScript =
        "Windows no deja escribir ah\xed con los permisos que tiene Trobelin: ejecuta el .bat o el s\xedmbolo del "
        "sistema como administrador (bot\xf3n derecho, \"Ejecutar como administrador\"; en Windows XP, \"Ejecutar "
        "como...\") y prueba de nuevo";
    // An unfinished sentence that both readers with administrator rights share. The window ends it
    // with choosing the copy through Cambiar, the command line with giving it to /folder. Neither
    // may advise running as administrator, which is already the case.
    const std::string ownFolder = "Windows no deja escribir ah\xed ni con permisos de administrador: copia la carpeta "
                                  "del juego entera a una carpeta tuya (por ejemplo, dentro de Documentos)";
    // Converts row by row, because this table holds its expected texts wide, unlike the other two.
    const auto w = [](const std::string& windows1252) { return WideFromWindows1252(windows1252); };
    using R = FailureReader;
    // Wide on both sides, so that a row can expect what another FailureText call returns. Such a
    // row pins only that two readers get the same text; the words themselves are pinned in the row
    // that spells them out, here or in the first test.
    struct Case { const char* name; std::wstring text; std::wstring expected; };
    // Together with the first test, one refused creation with ERROR_ACCESS_DENIED is pinned in
    // five wordings: the window, the offer, the command line, and the last two readers as
    // administrator. ERROR_SHARING_VIOLATION is the counterexample: the command line must get the
    // very text that the call without a reader gives.
    const Case cases[] = {
        {"offer", FailureText(EFCreateError(exe, ERROR_ACCESS_DENIED), R::ElevationOffer),
         w(refused.substr(0, refused.size() - 2))},
        {"command line", FailureText(EFCreateError(exe, ERROR_ACCESS_DENIED), R::CommandLine), w(refused + fromAScript)},
        {"command line, delete", FailureText(EFDeleteError("C:\\AoK\\on.ini", ERROR_ACCESS_DENIED), R::CommandLine),
         w("No se puede borrar el archivo \"C:\\AoK\\on.ini\". " + SystemErrorText(ERROR_ACCESS_DENIED) + ". " +
           fromAScript)},
        {"window as administrator, or the repeat",
         FailureText(EFCreateError(exe, ERROR_ACCESS_DENIED), R::WindowAsAdministrator),
         w(refused + ownFolder + ", elige la copia con Cambiar y cambia all\xed la versi\xf3n")},
        {"command line as administrator",
         FailureText(EFCreateError(exe, ERROR_ACCESS_DENIED), R::CommandLineAsAdministrator),
         w(refused + ownFolder + " y da esa carpeta con /folder")},
        {"command line, no game", FailureText(ENoGame(), R::CommandLine),
         w(kNoGame + ". Comprueba /folder: tiene que ser la carpeta que contiene Empires2.exe; sin /folder, Trobelin "
                     "usa la elegida con Cambiar")},
        {"command line as administrator, no game", FailureText(ENoGame(), R::CommandLineAsAdministrator),
         FailureText(ENoGame(), R::CommandLine)},
        {"the repeat, no game", FailureText(ENoGame(), R::WindowAsAdministrator), FailureText(ENoGame())},
        {"command line, unexpected", FailureText(std::runtime_error("x"), R::CommandLine),
         w("Error inesperado. Comprueba la versi\xf3n instalada con /status y, si no es la que quer\xed" "as, vuelve a "
           "ejecutar la orden")},
        // Any other failure reads the same everywhere.
        {"command line, in use", FailureText(EFCreateError(exe, ERROR_SHARING_VIOLATION), R::CommandLine),
         FailureText(EFCreateError(exe, ERROR_SHARING_VIOLATION))},
        {"command line, a cause's step",
         FailureText(EGameFolderNotWhole(std::make_exception_ptr(EFCreateError(exe, ERROR_ACCESS_DENIED))),
                     R::CommandLine),
         w(refused + fromAScript + "." + kNotWhole)},
    };
    // The name is printed with a failure, as several rows share most of their text and would be
    // hard to tell apart.
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.name;
}

// These texts come from plain functions and not from exceptions: what varies is passed in as a
// version, file names, a typed word, a path or a system error.
TEST(PlayerTexts, ResultsTheCommandLineAndTheRepeatsWordsNameWhatTheyAreAbout)
{
    // The last line of both usage errors, after a "\r". A new command or option in it changes both
    // rows at once.
    const std::string usage =
        "Uso: Trobelin.exe {/version:{2.0|2.0A|2.0B} | /status[:<versi\xf3n>] | /restore} [/folder:<carpeta>]";
    // Begins with the full stop that closes the sentence before it. The flag given to
    // RepeatWithoutResultText changes only that sentence, between a repeat that left no result and
    // one that did not finish; the advice is the same.
    const std::string checkTheVersion = ". Mira la versi\xf3n instalada, a la derecha del t\xedtulo, y si no es la que "
                                        "quer\xed" "as, cambia de nuevo";
    // Follows the system's text when there is an error code. With 0 it comes straight after the
    // first sentence: 0 is ERROR_SUCCESS, and its text would tell the player that all went well.
    const std::string openAsAdministrator =
        ". Cierra Trobelin, vuelve a abrirlo con el bot\xf3n derecho, \"Ejecutar como administrador\" (en Windows XP, "
        "\"Ejecutar como...\"), y cambia de nuevo de versi\xf3n";
    // Narrow again, since each expected text here is spelled out and none is taken from another
    // call.
    struct Case { std::wstring text; std::string expected; };  // expected in Windows-1252
    // Some rows are there for an edge. RestoredText gets two names and then one, so the comma
    // stands only between names. UsageText with an empty word has nothing to quote and speaks of a
    // missing or repeated command instead. SwitchedButProfileCopyLeftText must keep the success
    // sentence whole and first, so that the player does not take the leftover copy for a failed
    // switch.
    const Case cases[] = {
        {SwitchedText(GameVersion::V20), "Cambiado a Empires 2.0!"},
        {SwitchedText(GameVersion::V20A), "Cambiado a Empires 2.0A!"},
        {SwitchedText(GameVersion::V20B), "Cambiado a Empires 2.0B!"},
        {RestoredText({"Empires2.exe", "age.dll"}), "Restaurados: Empires2.exe, age.dll"},
        {RestoredText({"age.dll"}), "Restaurados: age.dll"},
        // The word as it was typed, and where the help is, before the usage line.
        {UsageText("--carpeta:x"), "No se entiende \"--carpeta:x\". Escribe Trobelin.exe /? para ver la ayuda.\r" + usage},
        {UsageText(""), "Falta la orden, o hay m\xe1s de una: usa una sola de /version, /status o /restore. Escribe "
                        "Trobelin.exe /? para ver la ayuda.\r" + usage},
        {ElevationQuestion(GameVersion::V20B),
         "Trobelin no tiene permisos de administrador para escribir en la carpeta del juego.\r"
         "\xbfQuieres repetir el cambio a la versi\xf3n 2.0B como administrador? Windows te pedir\xe1 permiso."},
        {CannotRepeatForQuotesText("C:\\Juegos\\\"AoK\"\\"),
         "No se puede repetir el cambio con permisos de administrador: la carpeta \"C:\\Juegos\\\"AoK\"\\\" lleva "
         "comillas (\"), que no pueden pasar a la l\xednea de comandos. Quita las comillas de su nombre, el\xed" "gela "
         "de nuevo con Cambiar y prueba otra vez"},
        {CannotRepeatText(ERROR_ACCESS_DENIED),
         "No se puede repetir el cambio con permisos de administrador. " + SystemErrorText(ERROR_ACCESS_DENIED) +
             openAsAdministrator},
        {CannotRepeatText(0), "No se puede repetir el cambio con permisos de administrador" + openAsAdministrator},
        {RepeatWithoutResultText(true), "El cambio con permisos de administrador no ha dejado su resultado" + checkTheVersion},
        {RepeatWithoutResultText(false), "El cambio con permisos de administrador no ha terminado" + checkTheVersion},
        // The switch first, as done; what is left after it.
        {SwitchedButProfileCopyLeftText(SwitchedText(GameVersion::V20B), "C:\\Perfil\\VirtualStore\\on.ini",
                                        ERROR_SHARING_VIOLATION),
         "Cambiado a Empires 2.0B! Pero queda en tu perfil una copia antigua de on.ini, "
         "\"C:\\Perfil\\VirtualStore\\on.ini\", que el juego leer\xe1 en lugar de la nueva: " +
             SystemErrorText(ERROR_SHARING_VIOLATION) +
             ". Cierra el juego y borra esa copia: el juego leer\xe1 entonces la de la versi\xf3n nueva"},
        {WindowNotBuiltText(), "No se puede abrir la ventana de Trobelin. Cierra otros programas y vuelve a abrirlo; si "
                               "se repite, descarga Trobelin.exe de nuevo"},
    };
    // One conversion for the whole expected text, so a path, a typed word and the system's words
    // are all read as Windows-1252, like the sentences around them.
    for (const Case& c : cases)
        EXPECT_EQ(c.text, WideFromWindows1252(c.expected));
}
