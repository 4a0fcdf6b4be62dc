// PlayerTexts.cpp: the sentences built around names, paths and the system's texts.
#include "PlayerTexts.h"

#include "core/Errors.h"


namespace {

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

std::string CreateFailureText(const EFCreateError& failure)
{
    return "Cannot create file " + Quoted(failure.FullPath()) + ". " + SystemErrorText(failure.SystemError());
}

std::string JournalUnreadableText(const EJournalUnreadable& failure)
{
    return "No se puede leer " + Quoted(failure.FullPath()) +
           ", el registro de un cambio de versi\xf3n que qued\xf3 a medias. " + SystemErrorText(failure.SystemError()) +
           ". Mientras no se pueda leer, Trobelin no cambia nada en la carpeta del juego";
}

std::string KeptNameTakenText(const EKeptNameTaken& failure)
{
    return "Ya hay un archivo " + Quoted(failure.FullPath()) +
           " que no es de Trobelin. El cambio necesita ese nombre para guardar el archivo del juego mientras "
           "lo sustituye: mu\xe9valo a otra carpeta o b\xf3rrelo y pruebe de nuevo";
}

std::string SwitchBusyText(const ESwitchBusy& failure)
{
    std::string text = "Otra copia de Trobelin est\xe1 cambiando el juego en este momento. Pruebe de nuevo cuando termine";
    if (!failure.TakenLockName().empty()) {
        text += ".\rSi no hay otra copia de Trobelin abierta, " + Quoted(failure.TakenLockName()) +
                " no es de Trobelin: mu\xe9valo a otra carpeta o b\xf3rrelo y pruebe de nuevo";
    }
    return text;
}

// A switch that failed and could not put every file back: its own failure, then what that
// left.
std::string NotWholeText(const EGameFolderNotWhole& failure)
{
    std::string text = FailureText(nullptr);
    try {
        if (failure.Cause())
            std::rethrow_exception(failure.Cause());
    } catch (const std::exception& cause) {
        text = FailureText(cause);
    } catch (...) {
    }
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text + "\rNo se han podido devolver todos los archivos: la carpeta del juego no est\xe1 completa. "
                  "Trobelin la dejar\xe1 como estaba la pr\xf3xima vez que se abra";
}

// The refusals of an elevated run on paths others could change.
std::string LinkRefusedText(const ELinkRefused& failure)
{
    return Quoted(failure.LinkPath()) +
           " es un enlace que lleva a otro sitio. Con permisos de administrador Trobelin no escribe a "
           "trav\xe9s de enlaces que otros programas pueden cambiar";
}

std::string OtherNameRefusedText(const EOtherNameRefused& failure)
{
    return Quoted(failure.FilePath()) +
           " tiene tambi\xe9n otro nombre, que puede estar fuera de la carpeta del juego. Con permisos de "
           "administrador Trobelin no cambia archivos con m\xe1s de un nombre";
}

// Each kind's words. The kind names the class, so each case may take the failure as it.
std::string TextOf(const Exception& failure)
{
    switch (failure.Kind()) {
    case FailureKind::EntryMissing:
        return "Resource " + static_cast<const EResNotFound&>(failure).ResourceName() + " not found";
    case FailureKind::FileNotCreated: return CreateFailureText(static_cast<const EFCreateError&>(failure));
    case FailureKind::JournalUnreadable: return JournalUnreadableText(static_cast<const EJournalUnreadable&>(failure));
    case FailureKind::KeptNameTaken: return KeptNameTakenText(static_cast<const EKeptNameTaken&>(failure));
    case FailureKind::FileNotDeleted: {
        const auto& deleted = static_cast<const EFDeleteError&>(failure);
        return "No se puede borrar el archivo " + Quoted(deleted.FullPath()) + ". " +
               SystemErrorText(deleted.SystemError());
    }
    case FailureKind::SwitchBusy: return SwitchBusyText(static_cast<const ESwitchBusy&>(failure));
    case FailureKind::GameFolderNotWhole: return NotWholeText(static_cast<const EGameFolderNotWhole&>(failure));
    case FailureKind::LinkRefused: return LinkRefusedText(static_cast<const ELinkRefused&>(failure));
    case FailureKind::OtherNameRefused: return OtherNameRefusedText(static_cast<const EOtherNameRefused&>(failure));
    case FailureKind::NoGame: return kNoGameText;
    case FailureKind::ShortWrite: return "Stream write error";
    case FailureKind::SettingsNotWritten:
        return "Unable to write to " + static_cast<const EIniFileException&>(failure).Path();
    case FailureKind::NoFolderDialog: return kNoFolderDialogText;
    }
    return failure.what();  // a kind out of range: only a corrupted object gets here
}

}  // namespace

std::string SwitchedText(GameVersion version)
{
    return std::string("Cambiado a Empires ") + NameOf(version) + "!";
}

std::string RestoredText(const std::vector<std::string>& names)
{
    std::string text = "Restaurados: ";
    for (const std::string& name : names)
        text.append(&name == &names.front() ? "" : ", ").append(name);
    return text;
}

std::string InstalledVersionText(InstalledVersion version)
{
    const char* name = "desconocida";
    switch (version) {
    case InstalledVersion::NoGame: return {};
    case InstalledVersion::V20: name = NameOf(GameVersion::V20); break;
    case InstalledVersion::V20A: name = NameOf(GameVersion::V20A); break;
    case InstalledVersion::V20B: name = NameOf(GameVersion::V20B); break;
    case InstalledVersion::Unknown: break;
    }
    return std::string("Versi\xf3n instalada: ") + name;
}

std::string ElevationQuestion(GameVersion version)
{
    return std::string("Trobelin no tiene permisos de administrador para escribir en la carpeta del juego.\r"
                       "\xbfRepetir el cambio a la versi\xf3n ") +
           NameOf(version) + " con permisos de administrador?";
}

std::string CannotRepeatForQuotesText(const std::string& folder)
{
    return std::string(kCannotRepeatText) + ": la carpeta " + Quoted(folder) +
           " lleva comillas (\"), que no pueden pasar a la l\xednea de comandos";
}

std::string CannotRepeatText(unsigned long systemError)
{
    return std::string(kCannotRepeatText) + ". " + SystemErrorText(systemError);
}

std::string FailureText(const std::exception* failure)
{
    if (!failure)
        return kUnexpectedFailureText;
    // Ours has a kind; anything else (the library's, the system's) is in its own words.
    if (const auto* ours = dynamic_cast<const Exception*>(failure))
        return TextOf(*ours);
    return failure->what();
}
