// SettingsFile.h: one short-lived use of the profile file aok.ini.
#pragma once
#include <string>

inline constexpr char kSettingsFileName[] = "aok.ini";
inline constexpr char kSettingsSection[] = "Ruta";
inline constexpr char kSettingsKey[] = "Path";

// Created for one read, or one write and one read, then released. Creating it touches
// nothing on disk; releasing it flushes the system's profile cache for the file.
class SettingsFile {
public:
    explicit SettingsFile(std::string path) : m_path(std::move(path)) {}
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;
    ~SettingsFile();

    // At most 2,047 characters; a missing file, section or key gives defaultValue.
    std::string Read(const char* section, const char* key, const char* defaultValue) const;
    // Throws EIniFileException when the system refuses the write. Run with rights beyond the
    // player's (win32/ProcessRights.h), it writes through no link and into no file with other
    // names: ELinkRefused, EOtherNameRefused.
    void Write(const char* section, const char* key, const std::string& value);

private:
    std::string m_path;
};
