// PlayerTexts.cpp: the sentences built around names, paths and the system's texts.
#include "PlayerTexts.h"

#include "core/Errors.h"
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

// A refusal for lack of rights. The window's offer box asks its question instead of a step;
// its plain box (no offer: a restore, or the rights were there already) says how to start the
// program with them; on the command line nobody could answer an offer, so the player runs
// the batch file again as administrator.
std::string LackOfRightsStep(FailureReader reader)
{
    switch (reader) {
    case FailureReader::ElevationOffer: return {};
    case FailureReader::Window:
        return "Windows no deja escribir ah\xed con los permisos que tiene Trobelin: si no lo abriste como "
               "administrador, \xe1" "brelo con el bot\xf3n derecho, \xab" "Ejecutar como administrador\xbb, y prueba de nuevo";
    case FailureReader::CommandLine:
        return "Windows no deja escribir ah\xed con los permisos que tiene Trobelin: ejecuta el .bat o el "
               "s\xedmbolo del sistema como administrador (bot\xf3n derecho, \xab" "Ejecutar como administrador\xbb) "
               "y prueba de nuevo";
    }
    return {};
}

// The next step for a system error code met on a file, where the code says it.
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
    default: return {};
    }
}

std::string StepForRefusal(const EFCreateError& failure, FailureReader reader)
{
    switch (failure.Refusal()) {
    case FileRefusal::HeldByAnotherProgram: return kCloseTheGameStep;
    case FileRefusal::LackOfRights: return LackOfRightsStep(reader);
    case FileRefusal::ReadOnlyOnPurpose:
        return "El archivo es de solo lectura y Trobelin no lo cambia: si quieres cambiarlo, qu\xedtale la marca "
               "\xab" "Solo lectura\xbb en sus propiedades (bot\xf3n derecho, Propiedades) y prueba de nuevo";
    case FileRefusal::FolderInTheWay:
        return "En su lugar hay una carpeta con ese nombre: mu\xe9vela a otro sitio y prueba de nuevo";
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
    if (step.empty() && failure.Refusal() == FileRefusal::Other) {
        step = "Mu\xe9velo a otra carpeta (gu\xe1rdalo, por si acaso) y vuelve a cambiar de versi\xf3n: el cambio "
               "escribe de nuevo los archivos del juego";
    }
    return ThenNextStep(W("No se puede leer ") + Quoted(failure.FullPath()) +
                            W(", el registro de un cambio de versi\xf3n que qued\xf3 a medias. ") +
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

std::wstring SwitchBusyText(const ESwitchBusy& failure)
{
    std::wstring text =
        W("Otra copia de Trobelin est\xe1 cambiando el juego en este momento. Prueba de nuevo cuando termine");
    if (!failure.TakenLockName().empty()) {
        text += W(".\rSi no hay otra copia de Trobelin abierta, ") + Quoted(failure.TakenLockName()) +
                W(" no es de Trobelin: mu\xe9velo a otra carpeta o b\xf3rralo y prueba de nuevo");
    }
    return text;
}

// A switch that failed and could not put every file back: its own failure, then what that
// left.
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
    return text + W("\rNo se han podido devolver todos los archivos: la carpeta del juego no est\xe1 completa. "
                    "Trobelin la dejar\xe1 como estaba la pr\xf3xima vez que se abra");
}

// The refusals of an elevated run on paths others could change.
std::wstring LinkRefusedText(const ELinkRefused& failure)
{
    return Quoted(failure.LinkPath()) +
           W(" es un enlace que lleva a otro sitio. Con permisos de administrador Trobelin no escribe a "
             "trav\xe9s de enlaces que otros programas pueden cambiar");
}

std::wstring OtherNameRefusedText(const EOtherNameRefused& failure)
{
    return Quoted(failure.FilePath()) +
           W(" tiene tambi\xe9n otro nombre, que puede estar fuera de la carpeta del juego. Con permisos de "
             "administrador Trobelin no cambia archivos con m\xe1s de un nombre");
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
    case FailureKind::NoGame: return W(kNoGameText);
    case FailureKind::ShortWrite:
        return W("Stream write error. No se ha podido escribir el archivo entero: comprueba que queda espacio en el "
                 "disco y prueba de nuevo");
    case FailureKind::SettingsNotWritten:
        return SettingsNotWrittenText(static_cast<const EIniFileException&>(failure));
    case FailureKind::NoFolderDialog: return W(kNoFolderDialogText);
    }
    return W(failure.what());  // a kind out of range: only a corrupted object gets here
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

std::wstring ElevationQuestion(GameVersion version)
{
    return W(std::string("Trobelin no tiene permisos de administrador para escribir en la carpeta del juego.\r"
                         "\xbfRepetir el cambio a la versi\xf3n ") +
             NameOf(version) + " con permisos de administrador?");
}

std::wstring CannotRepeatForQuotesText(const std::string& folder)
{
    return W(kCannotRepeatText) + W(": la carpeta ") + Quoted(folder) +
           W(" lleva comillas (\"), que no pueden pasar a la l\xednea de comandos");
}

std::wstring CannotRepeatText(unsigned long systemError)
{
    return W(kCannotRepeatText) + W(". ") + SystemText(systemError);
}

std::wstring FailureText(const std::exception* failure, FailureReader reader)
{
    if (!failure)
        return W(kUnexpectedFailureText);
    // Ours has a kind; anything else (the library's, the system's) is in its own words.
    if (const auto* ours = dynamic_cast<const Exception*>(failure))
        return TextOf(*ours, reader);
    return W(failure->what());
}
