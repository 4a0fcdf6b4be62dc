// LayoutWindow.cpp: a window built from its stored layout, and its look: controls, fonts,
// colours, pictures, hints and the keyboard's way through the controls.
#include "LayoutWindow.h"

#include "Application.h"
#include "Fonts.h"
#include "FramelessChild.h"
#include "Guarded.h"
#include "win32/BoundFunction.h"
#include "win32/SystemLibrary.h"
#include "win32/WideText.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <utility>

namespace {

constexpr char kScalableSansSerif[] = "Microsoft Sans Serif";
constexpr char kDialogFace[] = "Tahoma";
// The hints are made this long after the mouse first comes over the window: a window that
// opens under the pointer is painted and answers first, and a hint waits half a second anyway.
constexpr UINT_PTR kAddHintsTimer = 1;
constexpr UINT kAddHintsDelayMs = 50;

// A control's whole text, however long.
std::wstring WindowTextOf(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Sizes a label to its text in its font, as an auto-sizing label does.
void FitToText(HWND label)
{
    const std::wstring text = WindowTextOf(label);
    SIZE size{};
    {
        const WindowDc dc(label);
        const SelectedObject font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
        GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    }
    SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// True for a bitmap (raster) font, which has a drawing for each size only.
bool IsBitmapFont(HFONT font)
{
    const WindowDc screen;
    const SelectedObject selected(screen.Get(), font);
    TEXTMETRICA metrics{};
    const BOOL isMeasured = GetTextMetricsA(screen.Get(), &metrics);
    return isMeasured && !(metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE));
}

// True when the font has the Western letters of the program's texts. A bitmap face has one
// character set, and under another ANSI code page the system may hand out that code page's
// drawing of the face (a Russian Windows's "MS Sans Serif" is Cyrillic), without the accents.
bool HasWesternLetters(HFONT font)
{
    const WindowDc screen;
    const SelectedObject selected(screen.Get(), font);
    TEXTMETRICA metrics{};
    return GetTextMetricsA(screen.Get(), &metrics) && metrics.tmCharSet == ANSI_CHARSET;
}

// Moves a window's frame into the primary screen's work area (the screen less the taskbar)
// where part of it lies outside: scaled for a high DPI, the window may not fit at its designed
// place. A frame larger than the area keeps its top left corner, and so its title bar, inside.
void MoveIntoWorkArea(RECT& frame)
{
    RECT area;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        return;
    LONG dx = 0, dy = 0;
    if (frame.right > area.right)
        dx = area.right - frame.right;
    if (frame.left + dx < area.left)
        dx = area.left - frame.left;
    if (frame.bottom > area.bottom)
        dy = area.bottom - frame.bottom;
    if (frame.top + dy < area.top)
        dy = area.top - frame.top;
    OffsetRect(&frame, dx, dy);
}

// The standard control that shows a row; no class for the form and pictures.
struct WindowClassAndStyle {
    const wchar_t* className = nullptr;
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
};

WindowClassAndStyle WindowClassAndStyleOf(const LayoutRow& row)
{
    WindowClassAndStyle made;
    switch (row.kind) {
    case ControlKind::Button:
        made.className = L"BUTTON";
        made.style |= BS_PUSHBUTTON | WS_TABSTOP;
        break;
    case ControlKind::Edit:
        made.className = L"EDIT";
        made.style |= ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP | (row.isFlat ? WS_BORDER : 0);
        made.exStyle |= row.isFlat ? 0 : WS_EX_CLIENTEDGE;
        break;
    case ControlKind::Label:
        made.className = L"STATIC";
        // A static without SS_NOTIFY lets the mouse through, and its hint would never show.
        made.style |= SS_LEFT | SS_NOPREFIX | (row.hint.empty() ? 0 : SS_NOTIFY);
        break;
    case ControlKind::StaticText:
        // Drawn by the window (DrawStaticText): no static style gives the soft two-edge bevel.
        made.className = L"STATIC";
        made.style |= SS_OWNERDRAW | SS_NOTIFY;
        break;
    case ControlKind::Image:
    case ControlKind::Form:
        break;
    }
    return made;
}

}  // namespace

LayoutWindow::LayoutWindow(FormLayout layout) : m_layout(std::move(layout)) {}

int LayoutWindow::Scale(int pixels) const
{
    return MulDiv(pixels, m_dpi, 96);
}

Font LayoutWindow::MakeFont(const LayoutRow& row)
{
    LOGFONTA font{};
    font.lfHeight = Scale(row.fontHeight);
    font.lfWeight = FW_NORMAL;
    font.lfItalic = row.isItalic;
    font.lfCharSet = ANSI_CHARSET;  // every text of the layout is Windows-1252
    font.lfQuality = DEFAULT_QUALITY;
    lstrcpynA(font.lfFaceName, ResolveFace(Application::Instance(), row.fontFace).c_str(), LF_FACESIZE);
    Font made(CreateFontIndirectA(&font));
    // Wine does not slant a bitmap face such as "MS Sans Serif"; an italic row in one takes
    // the scalable face made after it, on every system, so it looks the same everywhere.
    if (row.isItalic && IsBitmapFont(made.Get())) {
        lstrcpynA(font.lfFaceName, kScalableSansSerif, LF_FACESIZE);
        made = Font(CreateFontIndirectA(&font));
    } else if (IsBitmapFont(made.Get()) && !HasWesternLetters(made.Get())) {
        // The system's font substitutes send the face to its drawing for the ANSI code page,
        // whatever character set is asked. Tahoma, the dialogs' face since Windows XP (Wine has
        // its own), is scalable and has the letters of every European code page; it stands in
        // for the designed face, a little wider, so its texts are fitted as a substitute's are.
        lstrcpynA(font.lfFaceName, kDialogFace, LF_FACESIZE);
        made = Font(CreateFontIndirectA(&font));
        m_isFaceSubstituted[kDialogFace] = true;
    }
    return made;
}

void LayoutWindow::Create(const char* className, const char* iconName)
{
    m_dpi = GetDeviceCaps(WindowDc().Get(), LOGPIXELSY);

    const LayoutRow& form = m_layout.form;
    m_formBackground = Brush(CreateSolidBrush(form.background.Resolve()));
    m_formFont = MakeFont(form);
    RegisterClassOnce(className, iconName);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT frame{0, 0, Scale(form.width), Scale(form.height)};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    OffsetRect(&frame, form.left - frame.left, form.top - frame.top);
    MoveIntoWorkArea(frame);
    CreateTopLevel(className, WideFromWindows1252(form.text), style, 0, frame);
    if (!Handle())
        throw std::runtime_error("the main window could not be created");

    m_controls.reserve(m_layout.controls.size());
    for (const LayoutRow& row : m_layout.controls)
        CreateControl(row);

    // Tab and the arrow keys follow the order of windows, so put the focusable controls
    // last, in their tab order.
    std::vector<const Control*> tabOrder;
    for (const Control& control : m_controls)
        if (control.window && control.row->tabOrder >= 0 && control.row->kind != ControlKind::StaticText)
            tabOrder.push_back(&control);
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const Control* a, const Control* b) { return a->row->tabOrder < b->row->tabOrder; });
    for (const Control* control : tabOrder)
        SetWindowPos(control->window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!tabOrder.empty())
        m_lastFocus = tabOrder.front()->window;

    if (!form.event.empty())
        RunGuarded([this, &form] { OnControlEvent(form); });
}

void LayoutWindow::CreateControl(const LayoutRow& row)
{
    Control control;
    control.row = &row;
    if (row.kind == ControlKind::Image) {
        // Pictures are painted by the window itself, below its child controls.
        control.picture = row.isFitted ? LoadFittedBitmap(Application::Instance(), row.text.c_str(),
                                                          Scale(row.width), Scale(row.height))
                                       : LoadJpegPicture(Application::Instance(), row.text.c_str(), m_dpi);
    } else if (const WindowClassAndStyle kind = WindowClassAndStyleOf(row); kind.className) {
        control.window = CreateWindowExW(kind.exStyle, kind.className, WideFromWindows1252(ExpandText(row.text)).c_str(),
                                         kind.style,
                                         Scale(row.left), Scale(row.top), Scale(row.width), Scale(row.height),
                                         Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)),
                                         Application::Instance(), nullptr);
        if (!control.window)
            throw std::runtime_error("the control " + row.name + " could not be created");
        SkipEmptyFramePainting(control.window);
        control.font = row.fontFace.empty() ? Font() : MakeFont(row);
        SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(control)), FALSE);
        if (row.background.IsSet())
            control.background = Brush(CreateSolidBrush(row.background.Resolve()));
        if (row.isAutoSize)
            FitToText(control.window);
        else
            FitText(control);
    }
    m_controls.push_back(std::move(control));
}

HFONT LayoutWindow::FontOf(const Control& control) const
{
    if (control.fittedFont.Get())
        return control.fittedFont.Get();
    return control.font.Get() ? control.font.Get() : m_formFont.Get();
}

// The room a control's text has: its client area less what the control draws around it.
TextBox LayoutWindow::TextBoxOf(const Control& control) const
{
    RECT client{};
    GetClientRect(control.window, &client);
    TextBox box{{client.right, client.bottom}, TextFlow::OneLine};
    switch (control.row->kind) {
    case ControlKind::Label:
        box.flow = TextFlow::Wrapped;
        break;
    case ControlKind::StaticText:
        box.flow = TextFlow::Wrapped;
        if (control.row->isSunken) {  // the bevel's two edges of one pixel on each side
            box.room.cx -= 4;
            box.room.cy -= 4;
        }
        break;
    case ControlKind::Button: {
        const int margin = 3;  // the button's edge and the focus rectangle inside it
        box.room.cx -= 2 * margin;
        box.room.cy -= 2 * margin;
        break;
    }
    case ControlKind::Edit:
        box.room.cx = LONG_MAX;  // a long path scrolls; only the line's height must fit
        break;
    default:
        break;
    }
    return box;
}

// Whether the system draws a face of the layout in another one. Asked once for each face:
// every size of a face is there or missing alike, and a measure costs start-up time.
bool LayoutWindow::IsSubstituted(HFONT font)
{
    LOGFONTA asked{};
    if (!GetObjectA(font, sizeof asked, &asked))
        return true;
    const auto known = m_isFaceSubstituted.find(asked.lfFaceName);
    if (known != m_isFaceSubstituted.end())
        return known->second;
    return m_isFaceSubstituted[asked.lfFaceName] = IsFaceSubstituted(font);
}

// Where the system lacks the designed face, its substitute may be wider or taller: the text
// then takes a smaller size of it, so that no word goes missing. Where the face exists the
// designed size fits and stays, and the text is not measured.
void LayoutWindow::FitText(Control& control)
{
    const HFONT designed = control.font.Get() ? control.font.Get() : m_formFont.Get();
    if (!control.fittedFont.Get() && !IsSubstituted(designed))
        return;
    Font fitted = FontFittingText(designed, WindowTextOf(control.window), TextBoxOf(control));
    if (!fitted.Get() && !control.fittedFont.Get())
        return;  // the designed size, as it was
    SendMessageW(control.window, WM_SETFONT, reinterpret_cast<WPARAM>(fitted.Get() ? fitted.Get() : designed), TRUE);
    control.fittedFont = std::move(fitted);  // only now is the old one no longer the control's
}

RECT LayoutWindow::ScaledRect(const LayoutRow& row) const
{
    return RECT{Scale(row.left), Scale(row.top), Scale(row.left + row.width), Scale(row.top + row.height)};
}

// The hint window comes from the common controls library, which costs some 20 ms; it is
// made when the mouse first comes over the window, before any hint could show.
void LayoutWindow::AddHints()
{
    static const bool isLoaded = [] {
        decltype(&::InitCommonControlsEx) initialize = nullptr;
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
        return BindFunction(LoadSystemLibrary("comctl32.dll"), "InitCommonControlsEx", initialize) &&
               initialize(&controls);
    }();
    if (!isLoaded)
        return;
    m_hints = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                              Application::Instance(), nullptr);
    if (!m_hints)
        return;
    for (Control& control : m_controls) {
        if (!control.window || control.row->hint.empty())
            continue;
        control.hint = WideFromWindows1252(control.row->hint);
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = Handle();
        tool.uId = reinterpret_cast<UINT_PTR>(control.window);
        tool.lpszText = control.hint.data();
        SendMessageW(m_hints, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // A pointer that came to rest on a control before the hints existed moved unseen by them:
    // tell that control's hint where it is, so that it shows without another move.
    POINT pointer{};
    GetCursorPos(&pointer);
    const HWND under = WindowFromPoint(pointer);
    if (under && FindControl(under) && ScreenToClient(under, &pointer))
        PostMessageW(under, WM_MOUSEMOVE, 0, MAKELPARAM(pointer.x, pointer.y));
}

void LayoutWindow::Paint()
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Handle(), &paint);
    for (const Control& control : m_controls)
        if (control.row->kind == ControlKind::Image)
            DrawPicture(dc, control.picture, ScaledRect(*control.row));
    EndPaint(Handle(), &paint);
    if (!m_isPainted) {
        m_isPainted = true;
        OnFirstPaint();
    }
}

void LayoutWindow::EraseBackground(HDC dc)
{
    RECT client;
    GetClientRect(Handle(), &client);
    FillRect(dc, &client, m_formBackground.Get());
}

void LayoutWindow::ScheduleHints()
{
    if (m_hasHints)
        return;
    m_hasHints = true;
    if (!SetTimer(Handle(), kAddHintsTimer, kAddHintsDelayMs, nullptr))
        AddHints();
}

void LayoutWindow::Show()
{
    ShowWindow(Handle(), SW_SHOWNORMAL);
    UpdateWindow(Handle());
}

LayoutWindow::Control* LayoutWindow::FindControl(HWND window)
{
    for (Control& control : m_controls)
        if (control.window && control.window == window)
            return &control;
    return nullptr;
}

LayoutWindow::Control* LayoutWindow::FindControl(int id)
{
    for (Control& control : m_controls)
        if (control.row->id == id)
            return &control;
    return nullptr;
}

// A control's colours are its row's, or the form's where the row sets none.
COLORREF LayoutWindow::TextColorOf(const Control& control) const
{
    return (control.row->color.IsSet() ? control.row->color : m_layout.form.color).Resolve();
}

COLORREF LayoutWindow::BackgroundColorOf(const Control& control) const
{
    return (control.row->background.IsSet() ? control.row->background : m_layout.form.background).Resolve();
}

HBRUSH LayoutWindow::BackgroundOf(const Control& control) const
{
    return control.background.Get() ? control.background.Get() : m_formBackground.Get();
}

LRESULT LayoutWindow::ColorControl(HDC dc, HWND window)
{
    const Control* control = FindControl(window);
    if (!control)
        return DefWindowProcW(Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window));
    SetTextColor(dc, TextColorOf(*control));
    const HBRUSH brush = BackgroundOf(*control);
    SetBkColor(dc, BackgroundColorOf(*control));
    return reinterpret_cast<LRESULT>(brush);
}

// A static text: its background, the soft lowered bevel (two lowered edges of one pixel,
// the darker outside), and its text inside, aligned as the row says.
void LayoutWindow::DrawStaticText(const DRAWITEMSTRUCT& item)
{
    const Control* control = FindControl(item.hwndItem);
    if (!control)
        return;
    const LayoutRow& row = *control->row;
    const HDC dc = item.hDC;
    RECT area = item.rcItem;
    FillRect(dc, &area, BackgroundOf(*control));
    if (row.isSunken)
        DrawEdge(dc, &area, BDR_SUNKENOUTER | BDR_SUNKENINNER, BF_RECT | BF_SOFT | BF_ADJUST);
    const std::wstring text = WindowTextOf(item.hwndItem);
    const SelectedObject font(dc, FontOf(*control));
    SetTextColor(dc, TextColorOf(*control));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              (row.isCentered ? DT_CENTER : DT_LEFT) | DT_WORDBREAK | DT_NOPREFIX);
}

void LayoutWindow::ClickFocusedButton()
{
    const Control* control = FindControl(GetFocus());
    if (control && control->row->kind == ControlKind::Button)
        SendMessageW(control->window, BM_CLICK, 0, 0);
}

void LayoutWindow::OnCommand(WORD notification, WORD id, HWND source)
{
    if (!source && id == IDOK) {
        ClickFocusedButton();  // Enter presses the focused button
        return;
    }
    const Control* control = FindControl(source);
    if (control && !control->row->event.empty() && (notification == BN_CLICKED || notification == STN_CLICKED))
        OnControlEvent(*control->row);
}

// A window that loses activation forgets its focused control; it gets it back on return, as
// a dialog does, so that a message box does not leave the keyboard nowhere.
void LayoutWindow::KeepFocusAcrossActivation(bool isActivated)
{
    if (!isActivated) {
        const HWND focus = GetFocus();
        if (focus && IsChild(Handle(), focus))
            m_lastFocus = focus;
    } else if (m_lastFocus && IsWindow(m_lastFocus)) {
        SetFocus(m_lastFocus);
    }
}

LRESULT LayoutWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        OnCommand(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_STATIC)
            return Window::OnMessage(message, wParam, lParam);
        DrawStaticText(*item);
        return TRUE;
    }
    case WM_SETCURSOR:
        ScheduleHints();
        return Window::OnMessage(message, wParam, lParam);
    case WM_TIMER:
        if (wParam != kAddHintsTimer)
            return Window::OnMessage(message, wParam, lParam);
        KillTimer(Handle(), kAddHintsTimer);
        AddHints();
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        return ColorControl(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ERASEBKGND:
        EraseBackground(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_ACTIVATE:
        KeepFocusAcrossActivation(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    default:
        return Window::OnMessage(message, wParam, lParam);
    }
}

