// InstallerRegistry.h: the game installer's record in the registry, made by a test.
#pragma once
#include <windows.h>

#include <string>

// HKLM\Software\Microsoft\Microsoft Games\Age of Empires\2.0 in the 32-bit view, as the
// game's installer writes it, for as long as this object lives; removed afterwards with the
// keys it had to make, however the test ends.
class GameInstallerRecord {
public:
    GameInstallerRecord();
    GameInstallerRecord(const GameInstallerRecord&) = delete;
    GameInstallerRecord& operator=(const GameInstallerRecord&) = delete;
    ~GameInstallerRecord();
    // False when a record was there already (the machine has the game): the test then skips.
    bool IsMade() const { return m_isMade; }
    // Sets a text value; an empty value removes it.
    void Set(const char* name, const std::string& value);

private:
    HKEY m_key = nullptr;
    bool m_isMade = false;
};
