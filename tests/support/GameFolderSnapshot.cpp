// GameFolderSnapshot.cpp: the kill sweeps' view of a game folder.
#include "GameFolderSnapshot.h"

#include "Files.h"

namespace {
// Reads the folder once, in the constructor, so every later answer describes the same moment even
// if the disk changes. Checks on game files go through Bytes, which turns absence into a marker
// text that compares like contents. Side-file checks look only at names.
const std::string kMissing = "<missing>";
}

GameFolderSnapshot::GameFolderSnapshot(const std::string& folder) : m_contents(FolderContents(folder)) {}

const std::string& GameFolderSnapshot::Bytes(const std::string& name) const
{
    // Uses find because operator[] would add an entry and upset the size count in
    // IsOneWholeVersion.
    const auto found = m_contents.find(name);
    return found == m_contents.end() ? kMissing : found->second;
}

bool GameFolderSnapshot::HasWholeGameFiles(const VersionFiles& versions) const
{
    const std::string& exe = Bytes("Empires2.exe");
    const std::string& addon = Bytes("age.dll");
    const std::string& marker = Bytes("on.ini");
    // Mixtures pass here: exe20 beside a whole age.dll is accepted, as each file is judged alone.
    return (exe == versions.exe20 || exe == versions.exe20a) && (addon == kMissing || addon == versions.addon) &&
           (marker == kMissing || marker == "onon");
}

bool GameFolderSnapshot::IsOneWholeVersion(const VersionFiles& versions) const
{
    const std::string& exe = Bytes("Empires2.exe");
    const bool hasAddon = Bytes("age.dll") != kMissing;
    const bool hasMarker = Bytes("on.ini") != kMissing;
    const bool is20or20a = (exe == versions.exe20 || exe == versions.exe20a) && !hasMarker;
    const bool is20b = exe == versions.exe20a && Bytes("age.dll") == versions.addon && Bytes("on.ini") == "onon";
    // Each flag adds one to the expected count: 2.0B needs 1 + 1 + 1 = 3 entries, and a leftover
    // journal makes 4, so it fails.
    return (is20or20a || is20b) && m_contents.size() == 1u + hasAddon + hasMarker;
}

bool GameFolderSnapshot::HasAny(const char* const (&names)[3]) const
{
    for (const char* name : names)
        if (m_contents.count(name))
            return true;
    return false;
}

bool GameFolderSnapshot::HasJournal() const { return m_contents.count("trobelin.jnl") > 0; }
bool GameFolderSnapshot::HasPreparedFiles() const { return HasAny({"Empires2.ex~", "age.dl~", "on.in~"}); }
bool GameFolderSnapshot::HasKeptFiles() const { return HasAny({"Empires2.ex!", "age.dl!", "on.in!"}); }

std::string GameFolderSnapshot::GameFileBytes() const
{
    return Bytes("Empires2.exe") + Bytes("age.dll") + Bytes("on.ini");
}

std::string GameFolderSnapshot::Names() const
{
    return NamesIn(m_contents);
}
