// MainWindow.h: the main window, its controls and its event handlers.
#pragma once
#include "FormLayout.h"
#include "GdiObjects.h"
#include "Pictures.h"
#include "TextFit.h"
#include "DisabledWindows.h"
#include "Window.h"

#include "../core/AppState.h"
#include "../core/GameVersion.h"
#include "../core/MainView.h"

#include <optional>
#include <string>
#include <vector>

class MainWindow final : public Window, private MainView {
public:
    // Checks the whole layout first: a malformed one throws LayoutError before any window exists.
    explicit MainWindow(FormLayout layout);

    // Creates the window and every control of the layout, then runs OnCreate.
    void Create();
    void Show();

    void OnCreate();
    void OnVersion20AClick();
    void OnChooseFolderClick();
    void OnVersion20BClick();
    void OnVersion20Click();
    void OnWebsiteClick();
    void OnForumClick();
    void OnAboutClick();

private:
    using Handler = void (MainWindow::*)();
    struct Control {
        const LayoutRow* row = nullptr;
        HWND window = nullptr;
        Font font;        // the row's own font; empty: the window's
        Font fittedFont;  // a smaller size of it, where the system's face is too wide for the text
        Brush background;
        Handler onClick = nullptr;
        Picture picture;
    };

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void CreateControl(const LayoutRow& row, int id);
    Font MakeFont(const LayoutRow& row) const;
    HFONT FontOf(const Control& control) const;
    TextBox TextBoxOf(const Control& control) const;
    void FitText(Control& control);
    int Scale(int pixels) const;
    Control* FindControl(HWND window);
    Control* FindControl(const char* name);
    LRESULT ColorControl(HDC dc, HWND window);
    COLORREF TextColorOf(const Control& control) const;
    COLORREF BackgroundColorOf(const Control& control) const;
    HBRUSH BackgroundOf(const Control& control) const;
    void ClickFocusedButton();
    void SwitchVersion(GameVersion version);
    void SwitchOrOfferElevation(GameVersion version);
    void ShowInstalledVersion();
    void AddHints();
    void Paint();
    void DrawStaticText(const DRAWITEMSTRUCT& item);
    RECT ScaledRect(const LayoutRow& row) const;

    void ShowGamePath(const std::string& text) override;
    void ShowInfo(const std::string& text) override;
    bool BrowseForFolder(const std::string& title, std::string& folder) override;
    void WaitForOtherCopy(unsigned long waitedMs) override;
    void EndWaiting();

    FormLayout m_layout;
    Handler m_onCreate = nullptr;
    std::vector<Control> m_controls;
    Font m_formFont;
    Brush m_formBackground;
    HWND m_lastFocus = nullptr;
    HWND m_hints = nullptr;
    bool m_hasHints = false;
    bool m_isPainted = false;
    int m_dpi = 96;
    std::optional<DisabledWindows> m_waitingWindows;  // while a switch waits for another copy
    bool m_isShowingWait = false;
};
