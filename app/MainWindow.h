// MainWindow.h: the program's window: the version buttons, the game folder, the links, the
// installed version and the restore of kept files in its system menu, over the look its
// layout gives it.
#pragma once
#include "window/DisabledWindows.h"
#include "window/LayoutWindow.h"

#include "core/AppState.h"
#include "core/GameVersion.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>

class MainWindow final : public LayoutWindow {
public:
    // Checks the whole layout first: a malformed one, or one naming a handler this window
    // lacks, throws LayoutError before any window exists.
    explicit MainWindow(FormLayout layout);

    // Creates the window and every control of the layout, then runs OnCreate.
    void Create();

    // The handlers the layout's event column names.
    void OnCreate();
    void OnVersion20AClick();
    void OnChooseFolderClick();
    void OnVersion20BClick();
    void OnVersion20Click();
    void OnWebsiteClick();
    void OnForumClick();
    void OnAboutClick();
    // The system menu's "Restaurar archivos originales".
    void OnRestoreClick();

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnControlEvent(const LayoutRow& row) override;
    void OnFirstPaint() override;
    std::string ExpandText(const std::string& text) const override;

    void SwitchVersion(GameVersion version);
    std::exception_ptr RunWaitingCommand(const std::function<void(const WaitingFunction&)>& command);
    void ShowSwitchFailure(const std::exception_ptr& failure, GameVersion version);
    void ShowInstalledVersion();
    void ShowGamePath(const std::string& path);  // in the ANSI code page
    void AddRestoreItem();
    void EnableRestoreItem();

    // Called while a command waits for another copy of the program to finish its switch.
    void WaitForOtherCopy(unsigned long waitedMs);
    // The window as it was before the wait: enabled, with its own caption.
    void PutBackAfterWaiting();
    // A close asked for during the wait, once the command has shown its outcome.
    void QuitIfAskedWhileWaiting();

    AppState m_appState;  // the game folder the player chose, and its files
    std::optional<DisabledWindows> m_waitingWindows;  // while a switch waits for another copy
    bool m_isShowingWait = false;
    std::optional<int> m_quitWhileWaiting;
};
