// ReadOnlyMount.h: a folder made unwritable for real. Wine run as root writes read-only
// files and folders, so a folder that refuses (Program Files for a player, a read-only share
// of a LAN) is a read-only bind mount, which refuses root too. Needs root; without it the
// mount is not made and IsReadOnly() says so.
#pragma once
#include <windows.h>

#include <string>

// The error a new file in the folder meets; 0 when it can be made (it is deleted again).
DWORD CreationErrorIn(const std::string& folder);

// target shows source's files, read-only to everyone, root too, until destroyed.
class ReadOnlyMount {
public:
    ReadOnlyMount(const std::string& source, const std::string& target);
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;
    ~ReadOnlyMount();
    bool IsReadOnly() const { return m_isReadOnly; }
    bool MakeWritable() const;

private:
    bool Unmount(const std::string& options) const;

    std::string m_windowsTarget;
    std::string m_target;
    bool m_isMounted = false;
    bool m_isReadOnly = false;
};
