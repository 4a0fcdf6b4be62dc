// PlayerTexts.cpp: the sentences built around names, paths and the system's texts.
#include "PlayerTexts.h"

#include "core/Errors.h"
#include "core/SideFiles.h"
#include "win32/FolderFiles.h"
#include "win32/WideText.h"

#include <windows.h>

namespace {

// A sentence is put together from the program's words (Windows-1252) and the names of files
// and the system's texts (the ANSI code page), each read in its own code page.
std::wstring W(std::string_view windows1252)
{
    return WideFromWindows1252(windows1252);
}

std::wstring Quoted(const std::string& path)
{
    return L"\"" + WideFromAnsi(path) + L"\"";
}

std::wstring SystemText(unsigned long systemError)
{
    return WideFromAnsi(SystemErrorText(systemError));
}

// A sentence, then the next step (Windows-1252) as a sentence of its own; none when there is
// no step.
std::wstring ThenNextStep(std::wstring text, const std::string& step)
{
    if (step.empty())
        return text;
    return text + (!text.empty() && text.back() == L'.' ? L" " : L". ") + W(step);
}

constexpr char kCloseTheGameStep[] = "Puede que Age of Kings siga abierto, u otro programa tenga abierto el archivo: "
                                     "cierra el juego y prueba de nuevo";

bool IsCommandLine(FailureReader reader)
{
    return reader == FailureReader::CommandLine || reader == FailureReader::CommandLineAsAdministrator;
}

// Where nothing, not even administrator rights, lets the program write: a copy of the game in
// a folder of the player's own, which the player may always write.
std::string OwnFolderStep(FailureReader reader)
{
    return IsCommandLine(reader) ? "copia la carpeta del juego entera a una carpeta tuya (por ejemplo, dentro de "
                                   "Documentos) y da esa carpeta con /folder"
                                 : "copia la carpeta del juego entera a una carpeta tuya (por ejemplo, dentro de "
                                   "Documentos), elige la copia con Cambiar y cambia all\xed la versi\xf3n";
}

// A refusal for lack of rights. The window's offer box asks its question instead of a step;
// its plain box (no offer: a restore) says how to start the program with them, which only a
// new start gives; on the command line nobody could answer an offer, so the player runs the
// batch file again as administrator. Where the program has those rights already (opened as
// administrator, or the repeat), more would not help: the game goes where the player writes.
std::string LackOfRightsStep(FailureReader reader)
{
    switch (reader) {
    case FailureReader::ElevationOffer: return {};
    case FailureReader::Window:
        return "Windows no deja escribir ah\xed con los permisos que tiene Trobelin: ci\xe9rralo, vuelve a abrirlo "
               "con el bot\xf3n derecho, \"Ejecutar como administrador\" (en Windows XP, \"Ejecutar como...\"), y "
               "prueba de nuevo";
    case FailureReader::CommandLine:
        return "Windows no deja escribir ah\xed con los permisos que tiene Trobelin: ejecuta el .bat o el "
               "s\xedmbolo del sistema como administrador (bot\xf3n derecho, \"Ejecutar como administrador\"; en "
               "Windows XP, \"Ejecutar como...\") y prueba de nuevo";
    case FailureReader::WindowAsAdministrator:
    case FailureReader::CommandLineAsAdministrator:
        return "Windows no deja escribir ah\xed ni con permisos de administrador: " + OwnFolderStep(reader);
    }
    return {};
}

// The next step for a system error code met on a file. Codes of their own first; any other
// (a share gone, a disk unplugged, a name too long, ...) gets what is worth checking.
std::string StepForSystemError(unsigned long systemError, FailureReader reader)
{
    switch (systemError) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return kCloseTheGameStep;
    case ERROR_ACCESS_DENIED: return LackOfRightsStep(reader);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "El disco est\xe1 lleno: libera espacio en \xe9l y prueba de nuevo";
    case ERROR_WRITE_PROTECT:
        return "El disco est\xe1 protegido contra escritura: quita la protecci\xf3n y prueba de nuevo";
    case ERROR_FILENAME_EXCED_RANGE:
        return "La ruta es demasiado larga: mueve la carpeta del juego a una de nombre m\xe1s corto, como "
               "C:\\Juegos\\AoK, y prueba de nuevo";
    // What the switch meets at a game file's name that it will not write through.
    case kErrorLinkAtName:
        return "Ese archivo es un enlace que lleva a otro sitio, y Trobelin no escribe a trav\xe9s de enlaces, "
               "que otros programas pueden cambiar: pon en su lugar una copia de aquello a lo que lleva y prueba de "
               "nuevo";
    case kErrorFileWithOtherNames:
        return "Ese archivo tiene tambi\xe9n otro nombre, que puede estar en otra carpeta, y Trobelin no cambia "
               "archivos con m\xe1s de un nombre: c\xf3pialo, borra el original, da a la copia su nombre y prueba "
               "de nuevo";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_NETPATH:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_BAD_NET_NAME:
        return "La carpeta del juego no est\xe1 a mano: si est\xe1 en otro PC de la red o en un disco externo, "
               "compru\xe9" "balo, vuelve a conectarlo y prueba de nuevo";
    default:
        return "Comprueba que la carpeta del juego sigue en su sitio y que el disco o la red responden, y prueba "
               "de nuevo";
    }
}

std::string StepForRefusal(const EFCreateError& failure, FailureReader reader)
{
    switch (failure.Refusal()) {
    case FileRefusal::HeldByAnotherProgram: return kCloseTheGameStep;
    case FileRefusal::LackOfRights: return LackOfRightsStep(reader);
    case FileRefusal::ReadOnlyOnPurpose:
        return "El archivo es de solo lectura y Trobelin no lo cambia: si quieres cambiarlo, qu\xedtale la marca "
               "\"Solo lectura\" en sus propiedades (bot\xf3n derecho, Propiedades) y prueba de nuevo";
    case FileRefusal::FolderInTheWay:
        return "Donde va ese archivo hay una carpeta con el mismo nombre: mu\xe9vela a otro sitio y prueba de nuevo";
    case FileRefusal::KeptCopiesFull:
        return "Ya hay " + std::to_string(kMaxBackupNumber) +
               " copias .bak de ese archivo y Trobelin no borra ninguna: mueve las antiguas a otra carpeta y prueba "
               "de nuevo";
    case FileRefusal::Other: return StepForSystemError(failure.SystemError(), reader);
    }
    return {};
}

std::wstring CreateFailureText(const EFCreateError& failure, FailureReader reader)
{
    return ThenNextStep(W("Cannot create file ") + Quoted(failure.FullPath()) + W(". ") +
                            SystemText(failure.SystemError()),
                        StepForRefusal(failure, reader));
}

// A journal that is there but holds what no switch writes stays until the player moves it:
// the next switch then writes every game file it needs again.
std::wstring JournalUnreadableText(const EJournalUnreadable& failure, FailureReader reader)
{
    std::string step = StepForRefusal(failure, reader);
    if (failure.Refusal() == FileRefusal::Other && failure.SystemError() == ERROR_INVALID_DATA) {
        step = "Mueve trobelin.jnl a otra carpeta (gu\xe1rdalo, por si acaso) y vuelve a cambiar de versi\xf3n: el cambio "
               "escribe de nuevo los archivos del juego";
    }
    return ThenNextStep(W("No se puede leer ") + Quoted(failure.FullPath()) +
                            W(": en \xe9l Trobelin anot\xf3 un cambio de versi\xf3n que qued\xf3 a medias. ") +
                            SystemText(failure.SystemError()) +
                            W(". Mientras no se pueda leer, Trobelin no cambia nada en la carpeta del juego"),
                        step);
}

std::wstring KeptNameTakenText(const EKeptNameTaken& failure)
{
    return W("Ya hay un archivo ") + Quoted(failure.FullPath()) +
           W(" que no es de Trobelin. El cambio necesita ese nombre para guardar el archivo del juego mientras "
             "lo sustituye: mu\xe9velo a otra carpeta o b\xf3rralo y prueba de nuevo");
}

std::wstring DeleteFailureText(const EFDeleteError& failure, FailureReader reader)
{
    return ThenNextStep(W("No se puede borrar el archivo ") + Quoted(failure.FullPath()) + W(". ") +
                            SystemText(failure.SystemError()),
                        StepForSystemError(failure.SystemError(), reader));
}

// The other copy may run on another PC of the network, on a shared game folder. Sentences on
// lines of their own end with a full stop and a single carriage return, as a box breaks them;
// the command line writes each as a line.
std::wstring SwitchBusyText(const ESwitchBusy& failure)
{
    std::wstring text = W("Otra copia de Trobelin est\xe1 cambiando el juego en este momento, en este PC o en "
                          "otro de la red. Prueba de nuevo cuando termine");
    if (!failure.TakenLockName().empty()) {
        text += W(".\rSi no hay otra copia de Trobelin abierta, ") + Quoted(failure.TakenLockName()) +
                W(" no es de Trobelin: mu\xe9velo a otra carpeta o b\xf3rralo y prueba de nuevo");
    }
    return text;
}

// A switch that failed and could not put every file back: its own failure, then what that
// left and what the program's next start or switch does about it.
std::wstring NotWholeText(const EGameFolderNotWhole& failure, FailureReader reader)
{
    std::wstring text = FailureText(nullptr, reader);
    try {
        if (failure.Cause())
            std::rethrow_exception(failure.Cause());
    } catch (const std::exception& cause) {
        text = FailureText(cause, reader);
    } catch (...) {
    }
    if (!text.empty() && text.back() > L'.')
        text += L'.';
    return text + W("\rNo se han podido devolver todos los archivos: la carpeta del juego tiene partes de dos "
                    "versiones, as\xed que no juegues todav\xed" "a. La pr\xf3xima vez que abras Trobelin, o que "
                    "cambies de versi\xf3n, volver\xe1 a poner los archivos que faltan");
}

// The refusals of a run with administrator rights on paths others could change. A copy in
// place of the link, or of the file with two names, is the player's own and has one name.
std::wstring LinkRefusedText(const ELinkRefused& failure)
{
    return Quoted(failure.LinkPath()) +
           W(" es un enlace que lleva a otro sitio. Con permisos de administrador Trobelin no escribe a "
             "trav\xe9s de enlaces, que otros programas pueden cambiar. Pon en su lugar una copia de aquello a lo "
             "que lleva y prueba de nuevo");
}

std::wstring OtherNameRefusedText(const EOtherNameRefused& failure)
{
    return Quoted(failure.FilePath()) +
           W(" tiene tambi\xe9n otro nombre, que puede estar en otra carpeta. Con permisos de administrador "
             "Trobelin no cambia archivos con m\xe1s de un nombre. C\xf3pialo, borra el original, da a la copia su "
             "nombre y prueba de nuevo");
}

// No game where a command was to work. After the words of old, where a game folder is chosen:
// with Cambiar in the window, with /folder (or Cambiar) on the command line.
std::wstring NoGameText(FailureReader reader)
{
    return W(std::string(kNoGameText) + ". " +
             (IsCommandLine(reader) ? "Comprueba /folder: tiene que ser la carpeta que contiene Empires2.exe; sin "
                                      "/folder, Trobelin usa la elegida con Cambiar"
                                    : "Pulsa Cambiar y elige la carpeta que contiene Empires2.exe"));
}

// A failure of no known kind. The game folder may hold either version; a new start finishes
// what a switch left half done.
std::wstring UnexpectedFailureText(FailureReader reader)
{
    return W(IsCommandLine(reader) ? "Error inesperado. Comprueba la versi\xf3n instalada con /status y, si no es "
                                     "la que quer\xed" "as, vuelve a ejecutar la orden"
                                   : "Error inesperado. Cierra Trobelin y vuelve a abrirlo; si se repite, "
                                     "descarga Trobelin.exe de nuevo");
}

// Beside the program and, where that folder refuses it, in the player's profile.
std::wstring SettingsNotWrittenText(const EIniFileException& failure)
{
    std::wstring text = W("Unable to write to ") + WideFromAnsi(failure.Path()) + W(". ");
    if (!failure.ProfilePath().empty())
        text += W("Tampoco se puede guardar en tu perfil, en ") + Quoted(failure.ProfilePath()) + W(". ");
    return text + W("Copia Trobelin.exe en una carpeta en la que puedas escribir, como Documentos, y elige "
                    "de nuevo la carpeta del juego");
}

// Each kind's words. The kind names the class, so each case may take the failure as it.
std::wstring TextOf(const Exception& failure, FailureReader reader)
{
    switch (failure.Kind()) {
    case FailureKind::EntryMissing:
        return W("Resource " + static_cast<const EResNotFound&>(failure).ResourceName() +
                 " not found. Este Trobelin.exe est\xe1 da\xf1" "ado: desc\xe1rgalo de nuevo");
    case FailureKind::FileNotCreated: return CreateFailureText(static_cast<const EFCreateError&>(failure), reader);
    case FailureKind::JournalUnreadable:
        return JournalUnreadableText(static_cast<const EJournalUnreadable&>(failure), reader);
    case FailureKind::KeptNameTaken: return KeptNameTakenText(static_cast<const EKeptNameTaken&>(failure));
    case FailureKind::FileNotDeleted: return DeleteFailureText(static_cast<const EFDeleteError&>(failure), reader);
    case FailureKind::SwitchBusy: return SwitchBusyText(static_cast<const ESwitchBusy&>(failure));
    case FailureKind::GameFolderNotWhole:
        return NotWholeText(static_cast<const EGameFolderNotWhole&>(failure), reader);
    case FailureKind::LinkRefused: return LinkRefusedText(static_cast<const ELinkRefused&>(failure));
    case FailureKind::OtherNameRefused: return OtherNameRefusedText(static_cast<const EOtherNameRefused&>(failure));
    case FailureKind::NoGame: return NoGameText(reader);
    case FailureKind::ShortWrite:
        return W("Stream write error. No se ha podido escribir el archivo entero: comprueba que queda espacio en el "
                 "disco y prueba de nuevo");
    case FailureKind::SettingsNotWritten:
        return SettingsNotWrittenText(static_cast<const EIniFileException&>(failure));
    case FailureKind::NoFolderDialog:
        return W(std::string(kNoFolderDialogText) +
                 ". Cierra Trobelin y vuelve a abrirlo; si sigue sin abrirse, cambia la versi\xf3n desde la l\xed"
                 "nea de comandos, con /folder, como explica LEEME.txt");
    }
    return UnexpectedFailureText(reader);  // a kind out of range: only a corrupted object gets here
}

}  // namespace

std::wstring SwitchedText(GameVersion version)
{
    return W(std::string("Cambiado a Empires ") + NameOf(version) + "!");
}

std::wstring RestoredText(const std::vector<std::string>& names)
{
    std::wstring text = W("Restaurados: ");
    for (const std::string& name : names)
        text.append(&name == &names.front() ? L"" : L", ").append(WideFromAnsi(name));
    return text;
}

std::wstring InstalledVersionText(InstalledVersion version)
{
    const char* name = "desconocida";
    switch (version) {
    case InstalledVersion::NoGame: return {};
    case InstalledVersion::V20: name = NameOf(GameVersion::V20); break;
    case InstalledVersion::V20A: name = NameOf(GameVersion::V20A); break;
    case InstalledVersion::V20B: name = NameOf(GameVersion::V20B); break;
    case InstalledVersion::Unknown: break;
    }
    return W(std::string("Versi\xf3n instalada: ") + name);
}

std::wstring UsageText(const std::string& unknownWord)
{
    const std::wstring what = unknownWord.empty()
                                  ? W("Falta la orden, o hay m\xe1s de una: usa una sola de /version, /status o "
                                      "/restore")
                                  : W("No se entiende ") + Quoted(unknownWord);
    return what + W(". Escribe Trobelin.exe /? para ver la ayuda.\r") + W(kUsageText);
}

std::wstring ElevationQuestion(GameVersion version)
{
    return W(std::string("Trobelin no tiene permisos de administrador para escribir en la carpeta del juego.\r"
                         "\xbfQuieres repetir el cambio a la versi\xf3n ") +
             NameOf(version) + " como administrador? Windows te pedir\xe1 permiso.");
}

namespace {

// Only a new start with those rights is left.
constexpr char kOpenAsAdministratorStep[] =
    "Cierra Trobelin, vuelve a abrirlo con el bot\xf3n derecho, \"Ejecutar como administrador\" (en Windows XP, "
    "\"Ejecutar como...\"), y cambia de nuevo de versi\xf3n";

}  // namespace

std::wstring CannotRepeatForQuotesText(const std::string& folder)
{
    return W(kCannotRepeatText) + W(": la carpeta ") + Quoted(folder) +
           W(" lleva comillas (\"), que no pueden pasar a la l\xednea de comandos. Quita las comillas de su nombre, "
             "el\xed" "gela de nuevo con Cambiar y prueba otra vez");
}

std::wstring CannotRepeatText(unsigned long systemError)
{
    return ThenNextStep(W(kCannotRepeatText) + (systemError ? W(". ") + SystemText(systemError) : std::wstring()),
                        kOpenAsAdministratorStep);
}

std::wstring RepeatWithoutResultText(bool hasEndedWell)
{
    return W(hasEndedWell ? "El cambio con permisos de administrador no ha dejado su resultado"
                          : "El cambio con permisos de administrador no ha terminado") +
           W(". Mira la versi\xf3n instalada, a la derecha del t\xedtulo, y si no es la que quer\xed" "as, "
             "cambia de nuevo");
}

std::wstring SwitchedButProfileCopyLeftText(const std::wstring& switched, const std::string& copyPath,
                                            unsigned long systemError)
{
    return ThenNextStep(switched + W(" Pero queda en tu perfil una copia antigua de on.ini, ") + Quoted(copyPath) +
                            W(", que el juego leer\xe1 en lugar de la nueva: ") + SystemText(systemError),
                        "Cierra el juego y borra esa copia: el juego leer\xe1 entonces la de la versi\xf3n nueva");
}

std::wstring WindowNotBuiltText()
{
    return W("No se puede abrir la ventana de Trobelin. Cierra otros programas y vuelve a abrirlo; si se repite, "
             "descarga Trobelin.exe de nuevo");
}

std::wstring FailureText(const std::exception* failure, FailureReader reader)
{
    // Ours has a kind; anything else (the library's, the system's) was not expected, and its
    // own words are a developer's, in English.
    if (const auto* ours = dynamic_cast<const Exception*>(failure))
        return TextOf(*ours, reader);
    return UnexpectedFailureText(reader);
}
