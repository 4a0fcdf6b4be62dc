// TempFolder.h: a fresh folder for one test, removed with everything in it afterwards.
#pragma once
#include <string>

class TempFolder {
public:
    // Under the system's temporary folder, or under parent when given.
    explicit TempFolder(const std::string& parent = {});
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    // The folder's path, without a trailing backslash.
    const std::string& Path() const { return m_path; }
    // Path() + "\" + name
    std::string operator/(const std::string& name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};

// Makes folder the current directory for as long as it lives, then puts the old one back,
// however the test ends.
class CurrentFolderScope {
public:
    explicit CurrentFolderScope(const std::string& folder);
    CurrentFolderScope(const CurrentFolderScope&) = delete;
    CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;
    ~CurrentFolderScope();

private:
    std::string m_previous;
};

// Deletes a folder and everything in it, clearing read-only bits on the way.
void RemoveTree(const std::string& path);
