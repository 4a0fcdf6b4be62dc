// GameFolderHold.cpp: the lock, then the finishing, once per command.
#include "GameFolderHold.h"

#include "Errors.h"
#include "SwitchRecovery.h"
#include "win32/Paths.h"

namespace {

std::string GameFolderOf(const HoldRequest& request)
{
    return request.gameFiles.empty() ? std::string() : FolderOf(request.gameFiles.front());
}

}  // namespace

GameFolderHold::GameFolderHold(const HoldRequest& request)
    : m_lock(GameFolderOf(request), request.waitMs, request.whileWaiting,
             PathCheck{.gameFiles = request.gameFiles, .isRequired = request.isCheckRequired}),
      m_gameFiles(request.gameFiles),
      m_module(request.module ? request.module : GetModuleHandleA(nullptr))
{
    if (!m_lock.IsHeld())
        return;  // another copy is switching: what lies beside the files is its own
    try {
        FinishInterruptedSwitch(m_gameFiles, m_module, m_lock.Folder());
    } catch (...) {
        m_unfinished = std::current_exception();
    }
}

void GameFolderHold::RequireFinished() const
{
    if (!IsHeld())
        throw ESwitchBusy(TakenLockName());
    if (m_unfinished)
        std::rethrow_exception(m_unfinished);
}
