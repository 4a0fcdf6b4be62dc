// Empires.h: the main window TForm1, its controls and its event handlers.
#pragma once
#include "FormLayout.h"
#include "GdiObjects.h"
#include "Pictures.h"
#include "Window.h"

#include "../core/AppState.h"
#include "../core/GameVersion.h"
#include "../core/MainView.h"

#include <string>
#include <vector>

class TForm1 final : public Window, private MainView {
public:
    // Checks the whole layout first: a malformed one throws LayoutError before any window exists.
    explicit TForm1(FormLayout layout);

    // Creates the window and every control of the layout, then runs FormCreate.
    void Create();
    void Show();

    void FormCreate();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void StaticText1Click();
    void StaticText2Click();
    void StaticText3Click();

private:
    using Handler = void (TForm1::*)();
    struct Control {
        const LayoutRow* row = nullptr;
        HWND window = nullptr;
        Font font;
        Brush background;
        Handler onClick = nullptr;
        Picture picture;
    };

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void CreateControl(const LayoutRow& row, int id);
    Font MakeFont(const LayoutRow& row) const;
    int Scale(int pixels) const;
    Control* FindControl(HWND window);
    Control* FindControl(const char* name);
    LRESULT ColorControl(HDC dc, HWND window);
    void ClickFocusedButton();
    void SwitchVersion(GameVersion version);
    void AddHints();
    void Paint();
    void DrawStaticText(const DRAWITEMSTRUCT& item);
    RECT ScaledRect(const LayoutRow& row) const;

    void ShowGamePath(const std::string& text) override;
    void ShowInfo(const std::string& text) override;
    bool BrowseForFolder(const std::string& title, std::string& folder) override;

    FormLayout m_layout;
    Handler m_onCreate = nullptr;
    std::vector<Control> m_controls;
    Font m_formFont;
    Brush m_formBackground;
    HWND m_lastFocus = nullptr;
    HWND m_hints = nullptr;
    bool m_hasHints = false;
    int m_dpi = 96;
};

// The one main window of the program; null before it is made.
extern TForm1* Form1;
