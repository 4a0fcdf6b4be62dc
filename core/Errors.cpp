// Errors.cpp: the failures' kinds, and the system's texts for its error codes.
#include "Errors.h"

#include <windows.h>

#include <utility>

// Turns each failure into an exception holding a kind, a short English description and the details
// a front end needs. The constructors hand kind and description to the Exception base and keep
// paths, error codes or a cause for the accessors. For files that could not be created, the error
// code is also sorted into a refusal unless the caller names its own. SystemErrorText stands
// apart: no constructor here calls it.
EResNotFound::EResNotFound(const std::string& resourceName)
    : Exception(FailureKind::EntryMissing, "resource " + resourceName + " not found"), m_resourceName(resourceName) {}

namespace {

// Error 32 gives HeldByAnotherProgram, 5 gives LackOfRights, and 112 (disk full) falls to Other.
// The program's own refusals never come from here; they enter through the constructor that takes
// ownRefusal.
FileRefusal RefusalOf(unsigned long systemError)
{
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

// "cannot create file \"C:\\AoK\\Empires2.exe\" (error 32)"
std::string Described(const char* kind, const std::string& path, unsigned long systemError)
{
    return std::string(kind) + " \"" + path + "\" (error " + std::to_string(systemError) + ")";
}

}  // namespace

EFCreateError::EFCreateError(const std::string& fullPath, unsigned long systemError)
    : Exception(FailureKind::FileNotCreated, Described("cannot create file", fullPath, systemError)),
      m_fullPath(fullPath),
      m_systemError(systemError),
      m_refusal(RefusalOf(systemError)) {}

// The refusal is taken as given, since the code alone would mislead: KeepBackupCopy passes
// ERROR_FILE_EXISTS with KeptCopiesFull, which RefusalOf would turn into Other.
EFCreateError::EFCreateError(const std::string& fullPath, unsigned long systemError, FileRefusal ownRefusal)
    : Exception(FailureKind::FileNotCreated, Described("cannot create file, refused on purpose,", fullPath, systemError)),
      m_fullPath(fullPath),
      m_systemError(systemError),
      m_refusal(ownRefusal) {}

// The derived kinds still get their refusal from the code, so a journal held by another program
// reports HeldByAnotherProgram.
EFCreateError::EFCreateError(FailureKind kind, const char* description, const std::string& fullPath,
                             unsigned long systemError)
    : Exception(kind, Described(description, fullPath, systemError)),
      m_fullPath(fullPath),
      m_systemError(systemError),
      m_refusal(RefusalOf(systemError)) {}

EJournalUnreadable::EJournalUnreadable(const std::string& fullPath, unsigned long systemError)
    : EFCreateError(FailureKind::JournalUnreadable, "cannot read the journal", fullPath, systemError) {}

EKeptNameTaken::EKeptNameTaken(const std::string& fullPath)
    : EFCreateError(FailureKind::KeptNameTaken, "kept name taken by another file", fullPath, ERROR_ALREADY_EXISTS) {}

EFDeleteError::EFDeleteError(const std::string& fullPath, unsigned long systemError)
    : Exception(FailureKind::FileNotDeleted, Described("cannot delete file", fullPath, systemError)),
      m_fullPath(fullPath),
      m_systemError(systemError) {}

// The base is initialized before the members, so the description reads takenLockName before it is
// moved from.
ESwitchBusy::ESwitchBusy(std::string takenLockName)
    : Exception(FailureKind::SwitchBusy, takenLockName.empty()
                                             ? "another copy is switching the game folder"
                                             : "another copy is switching the game folder, or \"" + takenLockName +
                                                   "\" is taken by something else"),
      m_takenLockName(std::move(takenLockName)) {}

namespace {

// An exception_ptr can only be looked into by rethrowing it. A null one must not be rethrown, so
// it skips to "unknown failure", as does anything not derived from std::exception.
std::string DescriptionOf(const std::exception_ptr& failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception& known) {
        return known.what();
    } catch (...) {
    }
    return "unknown failure";
}

}  // namespace

EGameFolderNotWhole::EGameFolderNotWhole(std::exception_ptr cause)
    : Exception(FailureKind::GameFolderNotWhole, DescriptionOf(cause) + ", and the game folder is not whole"),
      m_cause(std::move(cause)) {}

ELinkRefused::ELinkRefused(const std::string& linkPath)
    : Exception(FailureKind::LinkRefused, "refused to write through the link \"" + linkPath + "\""),
      m_linkPath(linkPath) {}

EOtherNameRefused::EOtherNameRefused(const std::string& filePath)
    : Exception(FailureKind::OtherNameRefused, "refused to change \"" + filePath + "\", which has another name"),
      m_filePath(filePath) {}

ENoGame::ENoGame() : Exception(FailureKind::NoGame, "the folder holds no game") {}

ENoFolderDialog::ENoFolderDialog() : Exception(FailureKind::NoFolderDialog, "the folder dialog cannot be shown") {}

EWriteError::EWriteError() : Exception(FailureKind::ShortWrite, "fewer bytes written than asked") {}

EIniFileException::EIniFileException(const std::string& path, std::string profilePath)
    : Exception(FailureKind::SettingsNotWritten,
                "cannot write \"" + path + "\"" + (profilePath.empty() ? "" : " nor \"" + profilePath + "\"")),
      m_path(path),
      m_profilePath(std::move(profilePath)) {}

std::string SystemErrorText(unsigned long systemError, unsigned long languageId)
{
    char* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores the address of its own buffer through the argument,
    // hence the cast of a pointer's address. IGNORE_INSERTS leaves marks such as %1 in place, as
    // no values are supplied for them.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, systemError, languageId, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = length ? std::string(buffer, length) : std::string();
    // The text is already copied; after a failed call buffer is still null, which LocalFree
    // accepts.
    LocalFree(buffer);
    // Unsigned: letters of other languages ("refus\xe9") lie above 0x7F and are no blanks.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.'))
        text.pop_back();
    // "Access is denied.\r\n" comes out as "Access is denied"; a code the system has no text for
    // gives an empty string.
    return text;
}
