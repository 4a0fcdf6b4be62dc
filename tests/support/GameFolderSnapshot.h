// GameFolderSnapshot.h: a game folder read once after a switch was cut short, and what the
// kill sweeps ask of it.
#pragma once
#include <map>
#include <string>

// The bytes of the game files that make the three versions.
struct VersionFiles {
    std::string exe20;
    std::string exe20a;
    std::string addon;
};

class GameFolderSnapshot {
public:
    explicit GameFolderSnapshot(const std::string& folder);

    // A game file's bytes, "<missing>" when the folder has none of that name.
    const std::string& Bytes(const std::string& name) const;
    // Every game file there is whole: one of the versions' own, none half written.
    bool HasWholeGameFiles(const VersionFiles& versions) const;
    // One version, whole, and nothing beside it.
    bool IsOneWholeVersion(const VersionFiles& versions) const;
    // The side files a switch leaves when it is killed at each stage.
    bool HasJournal() const;
    bool HasPreparedFiles() const;
    bool HasKeptFiles() const;
    // The three game files' bytes in one string, to compare two snapshots.
    std::string GameFileBytes() const;
    std::string Names() const;

private:
    bool HasAny(const char* const (&names)[3]) const;

    std::map<std::string, std::string> m_contents;
};
