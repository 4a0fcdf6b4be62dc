// Errors.h: the failures a command can end with. Each carries its kind and what it is about;
// the words the player reads are the front end's (app/PlayerTexts.h), chosen by the kind.
// what() is a short English description, for tests and debuggers, that no player sees.
#pragma once
#include <exception>
#include <string>

// One value per class below. A front end that turns failures into words switches over it,
// so a kind added here without words there does not compile (-Werror=switch).
enum class FailureKind {
    EntryMissing,        // EResNotFound
    FileNotCreated,      // EFCreateError
    JournalUnreadable,   // EJournalUnreadable
    KeptNameTaken,       // EKeptNameTaken
    FileNotDeleted,      // EFDeleteError
    SwitchBusy,          // ESwitchBusy
    GameFolderNotWhole,  // EGameFolderNotWhole
    LinkRefused,         // ELinkRefused
    OtherNameRefused,    // EOtherNameRefused
    NoGame,              // ENoGame
    ShortWrite,          // EWriteError
    SettingsNotWritten,  // EIniFileException
    NoFolderDialog,      // ENoFolderDialog
};

class Exception : public std::exception {
public:
    FailureKind Kind() const { return m_kind; }
    const char* what() const noexcept override { return m_description.c_str(); }

protected:
    Exception(FailureKind kind, std::string description) : m_kind(kind), m_description(std::move(description)) {}

private:
    FailureKind m_kind;
    std::string m_description;
};

// An embedded entry is missing from the executable.
class EResNotFound : public Exception {
public:
    explicit EResNotFound(const std::string& resourceName);
    const std::string& ResourceName() const { return m_resourceName; }

private:
    std::string m_resourceName;
};

// Why a file could not be created or replaced, as far as the player can act on it.
enum class FileRefusal {
    HeldByAnotherProgram,  // a sharing or lock violation: close the other program
    LackOfRights,          // the system denied access: administrator rights may help
    ReadOnlyOnPurpose,     // the program's own: a read-only bit the player could clear, so set on purpose
    FolderInTheWay,        // the program's own: a folder where a game file belongs
    KeptCopiesFull,        // the program's own: every number of a file's .bak copies is taken
    Other,                 // a missing folder, a full disk, a name too long, ...
};

// A file of a switch (a game file, or one the switch keeps beside them: the journal, the
// lock, a kept or prepared copy) could not be created or replaced. fullPath is the absolute
// path. The program's own refusals (ownRefusal) read as "access denied" like the system's,
// but administrator rights would not change them.
class EFCreateError : public Exception {
public:
    EFCreateError(const std::string& fullPath, unsigned long systemError);
    EFCreateError(const std::string& fullPath, unsigned long systemError, FileRefusal ownRefusal);
    unsigned long SystemError() const { return m_systemError; }
    FileRefusal Refusal() const { return m_refusal; }
    const std::string& FullPath() const { return m_fullPath; }

protected:
    // A refusal of a kind of its own, described as such.
    EFCreateError(FailureKind kind, const char* description, const std::string& fullPath, unsigned long systemError);

private:
    std::string m_fullPath;
    unsigned long m_systemError;
    FileRefusal m_refusal;
};

// The journal of a switch left half done is there but cannot be read (held, refused), or
// holds what no switch writes: nothing in the game folder changes while it stands.
class EJournalUnreadable : public EFCreateError {
public:
    EJournalUnreadable(const std::string& fullPath, unsigned long systemError);
};

// The name a switch keeps a game file's old bytes under ("Empires2.ex!") is taken by
// something that is not the program's, before anything changed.
class EKeptNameTaken : public EFCreateError {
public:
    explicit EKeptNameTaken(const std::string& fullPath);
};

// A game file that a switch had to take away (on.ini) could not be removed.
class EFDeleteError : public Exception {
public:
    EFDeleteError(const std::string& fullPath, unsigned long systemError);
    const std::string& FullPath() const { return m_fullPath; }
    unsigned long SystemError() const { return m_systemError; }

private:
    std::string m_fullPath;
    unsigned long m_systemError;
};

// Another copy of the program, in this session or any other, kept switching the same game
// folder for longer than a switch may wait.
// takenLockName: the lock file's name, when something that is no lock file stood there.
class ESwitchBusy : public Exception {
public:
    explicit ESwitchBusy(std::string takenLockName = {});
    const std::string& TakenLockName() const { return m_takenLockName; }

private:
    std::string m_takenLockName;
};

// A switch failed and could not put every file back either: the game folder holds parts of
// two versions until the next start of the program puts the old files back. cause: what
// made the switch fail.
class EGameFolderNotWhole : public Exception {
public:
    explicit EGameFolderNotWhole(std::exception_ptr cause);
    const std::exception_ptr& Cause() const { return m_cause; }

private:
    std::exception_ptr m_cause;
};

// The elevated repeat refuses to write through a link that others could change.
class ELinkRefused : public Exception {
public:
    explicit ELinkRefused(const std::string& linkPath);
    const std::string& LinkPath() const { return m_linkPath; }

private:
    std::string m_linkPath;
};

// The elevated repeat refuses to change a file that has another name too (a hard link),
// which may lie outside the game folder.
class EOtherNameRefused : public Exception {
public:
    explicit EOtherNameRefused(const std::string& filePath);
    const std::string& FilePath() const { return m_filePath; }

private:
    std::string m_filePath;
};

// The folder a command was to work on holds no game: none given or stored, a mistyped one,
// one whose game is gone.
class ENoGame : public Exception {
public:
    ENoGame();
};

// The system's folder dialog could not be shown: no answer from the player, not a cancel.
class ENoFolderDialog : public Exception {
public:
    ENoFolderDialog();
};

// Fewer bytes reached the file than were written.
class EWriteError : public Exception {
public:
    EWriteError();
};

// The settings file could not be written. path is the path as the program passed it, the
// one beside the program; profilePath the one in the user's profile that refused it too, or
// "" when there was none to try.
class EIniFileException : public Exception {
public:
    explicit EIniFileException(const std::string& path, std::string profilePath = {});
    const std::string& Path() const { return m_path; }
    const std::string& ProfilePath() const { return m_profilePath; }

private:
    std::string m_path;
    std::string m_profilePath;
};

// The system's text for an error code, without trailing blanks, line breaks and full stops,
// in the user's language (languageId 0) or the one given.
std::string SystemErrorText(unsigned long systemError, unsigned long languageId = 0);
