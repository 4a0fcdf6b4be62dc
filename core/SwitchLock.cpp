// SwitchLock.cpp: a named mutex of the session. A copy killed while holding it leaves it
// abandoned, and the next one takes it over: its clean-up is exactly what is then needed.
#include "SwitchLock.h"

namespace {
constexpr char kLockName[] = "Local\\Trobelin.Switch";
}

SwitchLock::SwitchLock(DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        // An elevated copy's mutex may refuse a plain one access: then it is busy, as if held.
        m_mutex = CreateMutexA(nullptr, FALSE, kLockName);
        if (m_mutex) {
            const DWORD waited = GetTickCount() - start;
            const DWORD result = WaitForSingleObject(m_mutex, waited < timeoutMs ? timeoutMs - waited : 0);
            m_isHeld = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
            return;
        }
        if (GetTickCount() - start >= timeoutMs)
            return;
        Sleep(50);
    }
}

SwitchLock::~SwitchLock()
{
    if (m_isHeld)
        ReleaseMutex(m_mutex);
    if (m_mutex)
        CloseHandle(m_mutex);
}
