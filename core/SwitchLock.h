// SwitchLock.h: one switch at a time among all copies of the program in this session. A
// second copy (the elevated repeat, a command line, a second window) must never clean up
// or undo the side files of a switch that another copy has in its hands.
#pragma once
#include <windows.h>

class SwitchLock {
public:
    // Waits up to timeoutMs for the other copies; IsHeld() says whether it got the lock. The
    // same thread may take it again while it holds it.
    explicit SwitchLock(DWORD timeoutMs);
    SwitchLock(const SwitchLock&) = delete;
    SwitchLock& operator=(const SwitchLock&) = delete;
    ~SwitchLock();

    bool IsHeld() const { return m_isHeld; }

private:
    HANDLE m_mutex = nullptr;
    bool m_isHeld = false;
};
