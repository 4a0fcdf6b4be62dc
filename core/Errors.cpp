// Errors.cpp: message texts of the program's failures.
#include "Errors.h"

#include <windows.h>

EResNotFound::EResNotFound(const std::string& resourceName)
    : Exception("Resource " + resourceName + " not found") {}

EFCreateError::EFCreateError(const std::string& fullPath, unsigned long systemError, bool isReadOnlyFile)
    : Exception("Cannot create file \"" + fullPath + "\". " + SystemErrorText(systemError)),
      m_fullPath(fullPath),
      m_systemError(systemError),
      m_isReadOnlyFile(isReadOnlyFile) {}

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
