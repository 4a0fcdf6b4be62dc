// MainWindow.h: the program's window: the version buttons, the game folder, the links, the
// installed version and the restore of kept files in its system menu, over the look its
// layout gives it.
#pragma once
#include "window/DisabledWindows.h"
#include "window/LayoutWindow.h"

#include "core/AppState.h"
#include "core/GameVersion.h"
#include "core/MainView.h"

#include <optional>
#include <string>

class MainWindow final : public LayoutWindow, private MainView {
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
    void ShowInstalledVersion();
    void AddRestoreItem();
    void EnableRestoreItem();
    void EndWaiting();
    // The window as it was before the wait: enabled, with its own caption.
    void PutBackAfterWaiting();

    void ShowGamePath(const std::string& text) override;
    void ShowInfo(const std::string& text) override;
    bool BrowseForFolder(const std::string& title, std::string& folder) override;
    void WaitForOtherCopy(unsigned long waitedMs) override;

    AppState m_appState;  // the game folder the player chose, and its files
    std::optional<DisabledWindows> m_waitingWindows;  // while a switch waits for another copy
    bool m_isShowingWait = false;
    std::optional<int> m_quitWhileWaiting;
};
