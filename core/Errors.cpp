// Errors.cpp: message texts of the program's failures.
#include "Errors.h"

#include <windows.h>

#include <utility>

EResNotFound::EResNotFound(const std::string& resourceName)
    : Exception("Resource " + resourceName + " not found") {}

namespace {

FileRefusal RefusalOf(unsigned long systemError, bool isOwnRefusal)
{
    if (isOwnRefusal)
        return FileRefusal::OwnRefusal;
    switch (systemError) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return FileRefusal::HeldByAnotherProgram;
    case ERROR_ACCESS_DENIED:
        return FileRefusal::LackOfRights;
    default:
        return FileRefusal::Other;
    }
}

}  // namespace

EFCreateError::EFCreateError(const std::string& fullPath, unsigned long systemError, bool isOwnRefusal)
    : Exception("Cannot create file \"" + fullPath + "\". " + SystemErrorText(systemError)),
      m_fullPath(fullPath),
      m_systemError(systemError),
      m_refusal(RefusalOf(systemError, isOwnRefusal)) {}

EFCreateError::EFCreateError(std::string message, const std::string& fullPath, unsigned long systemError)
    : Exception(std::move(message)),
      m_fullPath(fullPath),
      m_systemError(systemError),
      m_refusal(RefusalOf(systemError, false)) {}

EJournalUnreadable::EJournalUnreadable(const std::string& fullPath, unsigned long systemError)
    : EFCreateError("No se puede leer \"" + fullPath + "\", el registro de un cambio de versi\xf3n que qued\xf3 a medias. " +
                        SystemErrorText(systemError) +
                        ". Mientras no se pueda leer, Trobelin no cambia nada en la carpeta del juego",
                    fullPath, systemError) {}

EKeptNameTaken::EKeptNameTaken(const std::string& fullPath)
    : EFCreateError("Ya hay un archivo \"" + fullPath + "\" que no es de Trobelin. El cambio necesita ese nombre "
                    "para guardar el archivo del juego mientras lo sustituye: mu\xe9valo a otra carpeta o b\xf3rrelo "
                    "y pruebe de nuevo",
                    fullPath, ERROR_ALREADY_EXISTS) {}

EFDeleteError::EFDeleteError(const std::string& fullPath, unsigned long systemError)
    : Exception("No se puede borrar el archivo \"" + fullPath + "\". " + SystemErrorText(systemError)) {}

ESwitchBusy::ESwitchBusy()
    : Exception("Otra copia de Trobelin est\xe1 cambiando el juego en este momento. "
                "Pruebe de nuevo cuando termine") {}

EGameFolderNotWhole::EGameFolderNotWhole(const std::string& failure)
    : Exception(failure + (failure.empty() || static_cast<unsigned char>(failure.back()) <= '.' ? "" : ".") +
                "\rNo se han podido devolver todos los archivos: la carpeta del juego no est\xe1 completa. "
                "Trobelin la dejar\xe1 como estaba la pr\xf3xima vez que se abra") {}

ELinkRefused::ELinkRefused(const std::string& linkPath)
    : Exception("\"" + linkPath + "\" es un enlace que lleva a otro sitio. Con permisos de administrador "
                "Trobelin no escribe a trav\xe9s de enlaces que otros programas pueden cambiar") {}

EOtherNameRefused::EOtherNameRefused(const std::string& filePath)
    : Exception("\"" + filePath + "\" tiene tambi\xe9n otro nombre, que puede estar fuera de la carpeta del juego. "
                "Con permisos de administrador Trobelin no cambia archivos con m\xe1s de un nombre") {}

EWriteError::EWriteError() : Exception("Stream write error") {}

EIniFileException::EIniFileException(const std::string& path)
    : Exception("Unable to write to " + path) {}

std::string SystemErrorText(unsigned long systemError, unsigned long languageId)
{
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, systemError, languageId, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = length ? std::string(buffer, length) : std::string();
    LocalFree(buffer);
    // Unsigned: letters of other languages ("refus\xe9") lie above 0x7F and are no blanks.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}
