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

// A target file could not be created or replaced. fullPath is the absolute path.
// isReadOnlyFile marks the program's own refusal of a file with the read-only attribute,
// which reads as "access denied" like the system's refusals but is no lack of rights.
class EFCreateError : public Exception {
public:
    EFCreateError(const std::string& fullPath, unsigned long systemError, bool isReadOnlyFile = false);
    unsigned long SystemError() const { return m_systemError; }
    bool IsReadOnlyFile() const { return m_isReadOnlyFile; }
    const std::string& FullPath() const { return m_fullPath; }

private:
    std::string m_fullPath;
    unsigned long m_systemError;
    bool m_isReadOnlyFile;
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
