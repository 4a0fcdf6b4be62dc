// ReadOnlyMount.cpp: the bind mount, remounted read-only, and waiting for Wine to see it.
#include "ReadOnlyMount.h"

#include "Driver.h"
#include "Files.h"

namespace {

// Waits for a mount change to show; the Linux program may still be running, and under an
// emulator on a busy machine it can take more than a few seconds.
bool AwaitCreationError(const std::string& folder, DWORD expected)
{
    return WaitFor([&] { return CreationErrorIn(folder) == expected; }, 15000);
}

}  // namespace

DWORD CreationErrorIn(const std::string& folder)
{
    const std::string probe = folder + "\\probe.tmp";
    const HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    CloseHandle(file);
    DeleteFileA(probe.c_str());
    return 0;
}

ReadOnlyMount::ReadOnlyMount(const std::string& source, const std::string& target)
    : m_windowsTarget(target), m_target(LinuxPathOf(target))
{
    const std::string from = LinuxPathOf(source);
    if (from.empty() || m_target.empty())
        return;
    WriteBytes(source + "\\mounted.mark", "");  // seen through the target while it is mounted
    // A mount the last case could not take away (a file still open in it) goes first.
    if (Exists(target + "\\mounted.mark"))
        Unmount("-l");
    // Wine now and then fails to start a Linux program on a busy machine: tried again.
    for (int attempt = 0; attempt < 3 && !m_isReadOnly; ++attempt) {
        if (attempt > 0)
            Unmount("-l");
        RunLinux("Z:\\bin\\mount --bind \"" + from + "\" \"" + m_target + "\"");
        RunLinux("Z:\\bin\\mount -o remount,bind,ro \"" + m_target + "\"");
        m_isMounted = true;
        m_isReadOnly = AwaitCreationError(target, ERROR_ACCESS_DENIED);
    }
}

ReadOnlyMount::~ReadOnlyMount()
{
    if (!m_isMounted)
        return;
    // Only an empty folder may be removed afterwards, not the source's files through it.
    if (!Unmount(""))
        Unmount("-l");  // busy: detached now, gone once the last file in it is closed
}

bool ReadOnlyMount::MakeWritable() const
{
    RunLinux("Z:\\bin\\mount -o remount,bind,rw \"" + m_target + "\"");
    return AwaitCreationError(m_windowsTarget, 0);
}

bool ReadOnlyMount::Unmount(const std::string& options) const
{
    RunLinux("Z:\\bin\\umount " + options + " \"" + m_target + "\"");
    return WaitFor([&] { return !Exists(m_windowsTarget + "\\mounted.mark"); }, 5000);
}
