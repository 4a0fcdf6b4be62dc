// LayoutWindow.h: a top-level window built from a stored layout: its controls with their
// fonts and colours, its pictures, the controls' hints, and the keyboard's way through the
// controls. What a control does is the derived window's: a click on a control whose row
// names an event, and the window's own event once it is built, go to OnControlEvent.
#pragma once
#include "FormLayout.h"
#include "GdiObjects.h"
#include "Pictures.h"
#include "TextFit.h"
#include "Window.h"

#include <map>
#include <string>
#include <vector>

class LayoutWindow : public Window {
public:
    explicit LayoutWindow(FormLayout layout);

    void Show();

protected:
    struct Control {
        const LayoutRow* row = nullptr;
        HWND window = nullptr;
        Font font;        // the row's own font; empty: the window's
        Font fittedFont;  // a smaller size of it, where the system's face is too wide for the text
        Brush background;
        Picture picture;
        std::wstring hint;  // the row's hint as the hint window reads it, for as long as the control lives
    };

    // Creates the window and every control of the layout, then runs the form's event.
    void Create(const char* className, const char* iconName);

    const FormLayout& Layout() const { return m_layout; }
    Control* FindControl(HWND window);
    Control* FindControl(int id);  // by the id its row gives
    // Gives a control whose text changed the largest size of its font that shows it whole.
    void FitText(Control& control);

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnControlEvent(const LayoutRow& row) = 0;
    virtual void OnFirstPaint() {}
    // A control's text as it shows; the layout's text may stand for another.
    virtual std::string ExpandText(const std::string& text) const { return text; }

private:
    void CreateControl(const LayoutRow& row);
    Font MakeFont(const LayoutRow& row);
    HFONT FontOf(const Control& control) const;
    TextBox TextBoxOf(const Control& control) const;
    bool IsSubstituted(HFONT font);
    int Scale(int pixels) const;
    RECT ScaledRect(const LayoutRow& row) const;
    LRESULT ColorControl(HDC dc, HWND window);
    COLORREF TextColorOf(const Control& control) const;
    COLORREF BackgroundColorOf(const Control& control) const;
    HBRUSH BackgroundOf(const Control& control) const;
    void ClickFocusedButton();
    void OnCommand(WORD notification, WORD id, HWND source);
    void KeepFocusAcrossActivation(bool isActivated);
    void ScheduleHints();
    void AddHints();
    void Paint();
    void EraseBackground(HDC dc);
    void DrawStaticText(const DRAWITEMSTRUCT& item);

    FormLayout m_layout;
    std::vector<Control> m_controls;
    std::map<std::string, bool> m_isFaceSubstituted;  // by face name, asked once
    Font m_formFont;
    Brush m_formBackground;
    HWND m_lastFocus = nullptr;
    HWND m_hints = nullptr;
    bool m_hasHints = false;
    bool m_isPainted = false;
    int m_dpi = 96;
};
