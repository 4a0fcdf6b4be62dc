// PlayerTexts.cpp: the sentences built around names, paths and the system's texts.
#include "PlayerTexts.h"

#include "core/Errors.h"

#include <optional>

namespace {

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// A refusal to create or replace a file, of whichever kind.
std::string CreateFailureText(const EFCreateError& failure)
{
    const std::string& path = failure.FullPath();
    if (dynamic_cast<const EJournalUnreadable*>(&failure)) {
        return "No se puede leer " + Quoted(path) +
               ", el registro de un cambio de versi\xf3n que qued\xf3 a medias. " +
               SystemErrorText(failure.SystemError()) +
               ". Mientras no se pueda leer, Trobelin no cambia nada en la carpeta del juego";
    }
    if (dynamic_cast<const EKeptNameTaken*>(&failure)) {
        return "Ya hay un archivo " + Quoted(path) +
               " que no es de Trobelin. El cambio necesita ese nombre para guardar el archivo del juego mientras "
               "lo sustituye: mu\xe9valo a otra carpeta o b\xf3rrelo y pruebe de nuevo";
    }
    return "Cannot create file " + Quoted(path) + ". " + SystemErrorText(failure.SystemError());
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

// The administrator repeat's refusals on paths others could change.
std::optional<std::string> RepeatRefusalText(const std::exception& failure)
{
    if (const auto* link = dynamic_cast<const ELinkRefused*>(&failure)) {
        return Quoted(link->LinkPath()) +
               " es un enlace que lleva a otro sitio. Con permisos de administrador Trobelin no escribe a "
               "trav\xe9s de enlaces que otros programas pueden cambiar";
    }
    if (const auto* named = dynamic_cast<const EOtherNameRefused*>(&failure)) {
        return Quoted(named->FilePath()) +
               " tiene tambi\xe9n otro nombre, que puede estar fuera de la carpeta del juego. Con permisos de "
               "administrador Trobelin no cambia archivos con m\xe1s de un nombre";
    }
    return std::nullopt;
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
    if (const auto* created = dynamic_cast<const EFCreateError*>(failure))
        return CreateFailureText(*created);
    if (const auto* deleted = dynamic_cast<const EFDeleteError*>(failure))
        return "No se puede borrar el archivo " + Quoted(deleted->FullPath()) + ". " +
               SystemErrorText(deleted->SystemError());
    if (const auto* notWhole = dynamic_cast<const EGameFolderNotWhole*>(failure))
        return NotWholeText(*notWhole);
    if (const std::optional<std::string> refusal = RepeatRefusalText(*failure))
        return *refusal;
    if (dynamic_cast<const ESwitchBusy*>(failure))
        return "Otra copia de Trobelin est\xe1 cambiando el juego en este momento. Pruebe de nuevo cuando termine";
    if (dynamic_cast<const ENoGame*>(failure))
        return kNoGameText;
    if (const auto* missing = dynamic_cast<const EResNotFound*>(failure))
        return "Resource " + missing->ResourceName() + " not found";
    if (dynamic_cast<const EWriteError*>(failure))
        return "Stream write error";
    if (const auto* settings = dynamic_cast<const EIniFileException*>(failure))
        return "Unable to write to " + settings->Path();
    return failure->what();  // the program's own words already, or the library's
}
