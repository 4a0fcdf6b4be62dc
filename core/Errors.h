// Errors.h: the failures a command can end with. The message is what the error box shows.
#pragma once
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

// An embedded entry is missing from the executable.
class EResNotFound : public Exception {
public:
    explicit EResNotFound(const std::string& resourceName);
};

// Why a file could not be created or replaced, as far as the player can act on it.
enum class FileRefusal {
    HeldByAnotherProgram,  // a sharing or lock violation: close the other program
    LackOfRights,          // the system denied access: administrator rights may help
    OwnRefusal,            // the program's own: a read-only bit set on purpose, a folder where a file belongs
    Other,                 // a missing folder, a full disk, a name too long, ...
};

// A file of a switch (a game file, or one the switch keeps beside them: the journal, the
// lock, a kept or prepared copy) could not be created or replaced. fullPath is the absolute
// path. isOwnRefusal marks the program's own refusal, which reads as "access denied" like
// the system's but which administrator rights would not change.
class EFCreateError : public Exception {
public:
    EFCreateError(const std::string& fullPath, unsigned long systemError, bool isOwnRefusal = false);
    unsigned long SystemError() const { return m_systemError; }
    FileRefusal Refusal() const { return m_refusal; }
    const std::string& FullPath() const { return m_fullPath; }

protected:
    // A refusal of a kind of its own, which says so in its message.
    EFCreateError(std::string message, const std::string& fullPath, unsigned long systemError);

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
};

// Another copy of the program, in this session or any other, kept switching the same game
// folder for longer than a switch may wait.
class ESwitchBusy : public Exception {
public:
    ESwitchBusy();
};

// A switch failed and could not put every file back either: the game folder holds parts of
// two versions until the next start of the program puts the old files back.
class EGameFolderNotWhole : public Exception {
public:
    explicit EGameFolderNotWhole(const std::string& failure);
};

// The elevated repeat refuses to write through a link that others could change; the
// message names the link.
class ELinkRefused : public Exception {
public:
    explicit ELinkRefused(const std::string& linkPath);
};

// The elevated repeat refuses to change a file that has another name too (a hard link),
// which may lie outside the game folder; the message names the file.
class EOtherNameRefused : public Exception {
public:
    explicit EOtherNameRefused(const std::string& filePath);
};

// Fewer bytes reached the file than were written.
class EWriteError : public Exception {
public:
    EWriteError();
};

// The settings file could not be written. path is the path as the program passed it.
class EIniFileException : public Exception {
public:
    explicit EIniFileException(const std::string& path);
};

// The system's text for an error code, without trailing blanks, line breaks and full stops,
// in the user's language (languageId 0) or the one given.
std::string SystemErrorText(unsigned long systemError, unsigned long languageId = 0);
