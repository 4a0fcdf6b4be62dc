// MainWindow.cpp: the program's window: its commands, the game folder and the installed
// version it shows; it holds the program's AppState.
#include "MainWindow.h"

#include "ControlIds.h"
#include "Elevation.h"
#include "FolderDialog.h"
#include "Links.h"
#include "PlayerTexts.h"
#include "window/Application.h"
#include "window/Guarded.h"
#include "window/MessageBoxes.h"
#include "win32/WideText.h"

#include "core/Errors.h"
#include "core/FolderChoice.h"
#include "core/GameVersion.h"
#include "core/InstalledVersion.h"
#include "core/KeptCopyRestore.h"
#include "core/LoadSettings.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr char kWindowClassName[] = "TrobelinMainWindow";
// A switch waits silently for a moment; longer, the caption says why nothing happens.
constexpr unsigned long kWaitNoticeAfterMs = 3000;
// Posted by the first paint: the installed version is read once the window shows.
constexpr UINT kShowInstalledVersion = WM_APP + 1;
// The system menu's own items use the low four bits of their ids and ids from 0xF000 up.
constexpr UINT kRestoreCommand = 0x0110;

struct NamedHandler {
    const char* name;
    void (MainWindow::*handler)();
};
// The layout's event column names these handlers.
constexpr NamedHandler kHandlers[] = {
    {"OnCreate", &MainWindow::OnCreate},
    {"OnVersion20Click", &MainWindow::OnVersion20Click},
    {"OnVersion20AClick", &MainWindow::OnVersion20AClick},
    {"OnVersion20BClick", &MainWindow::OnVersion20BClick},
    {"OnChooseFolderClick", &MainWindow::OnChooseFolderClick},
    {"OnWebsiteClick", &MainWindow::OnWebsiteClick},
    {"OnForumClick", &MainWindow::OnForumClick},
    {"OnAboutClick", &MainWindow::OnAboutClick},
};

void (MainWindow::*HandlerNamed(const LayoutRow& row))()
{
    if (row.event.empty())
        return nullptr;
    for (const NamedHandler& entry : kHandlers)
        if (row.event == entry.name)
            return entry.handler;
    throw LayoutError("layout row " + row.name + ", field event: no handler \"" + row.event + "\"");
}

}  // namespace

MainWindow::MainWindow(FormLayout layout) : LayoutWindow(std::move(layout))
{
    HandlerNamed(Layout().form);
    for (const LayoutRow& row : Layout().controls)
        HandlerNamed(row);
}

void MainWindow::Create()
{
    LayoutWindow::Create(kWindowClassName, "MAINICON");
}

std::string MainWindow::ExpandText(const std::string& text) const
{
    return text == "$host" ? kWebSiteHost : text;
}

void MainWindow::OnControlEvent(const LayoutRow& row)
{
    if (const auto handler = HandlerNamed(row))
        (this->*handler)();
}

// Reading the game files takes a moment on a cold disk; the player sees the window first,
// and the label is filled right after.
void MainWindow::OnFirstPaint()
{
    PostMessageW(Handle(), kShowInstalledVersion, 0, 0);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        Application::SetMainWindow(Handle());
        return LayoutWindow::OnMessage(message, wParam, lParam);
    case kShowInstalledVersion:
        ShowInstalledVersion();
        return 0;
    case WM_INITMENUPOPUP:
        // The files may have changed behind the program's back since the last look.
        if (HIWORD(lParam))
            EnableRestoreItem();
        return LayoutWindow::OnMessage(message, wParam, lParam);
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == kRestoreCommand) {
            OnRestoreClick();
            return 0;
        }
        return LayoutWindow::OnMessage(message, wParam, lParam);
    case WM_DESTROY:
        Application::SetMainWindow(nullptr);
        PostQuitMessage(0);
        return 0;
    default:
        return LayoutWindow::OnMessage(message, wParam, lParam);
    }
}

void MainWindow::OnCreate()
{
    AddRestoreItem();
    LoadSettings(m_appState);
    ShowGamePath(m_appState.Game.Text());
}

void MainWindow::OnVersion20Click() { SwitchVersion(GameVersion::V20); }
void MainWindow::OnVersion20AClick() { SwitchVersion(GameVersion::V20A); }
void MainWindow::OnVersion20BClick() { SwitchVersion(GameVersion::V20B); }

// The label shows what the folder holds before any box, the error box included.
void MainWindow::OnChooseFolderClick()
{
    bool isStored = false;
    try {
        std::wstring chosen;
        if (!RunFolderDialog(Handle(), WideFromWindows1252(kFolderDialogTitle), FolderToBrowseFrom(m_appState), chosen))
            return;  // a cancel chooses nothing, so nothing changes and nothing is said
        // aok.ini and the file functions take the ANSI code page: a name it cannot spell
        // would be stored, and switched, as another folder.
        const std::optional<std::string> folder = AnsiFromWide(chosen);
        if (!folder) {
            InfoBox(WideFromWindows1252(kFolderNameNotAnsiText));
            return;
        }
        isStored = UseChosenFolder(m_appState, *folder);
    } catch (...) {
        ShowInstalledVersion();
        throw;
    }
    if (isStored)
        ShowGamePath(m_appState.Game.Text());
    ShowInstalledVersion();
    InfoBox(WideFromWindows1252(isStored ? kFolderStoredText : kNoGameText));
}

void MainWindow::OnWebsiteClick() { OpenAddress(kWebSiteAddress); }
void MainWindow::OnForumClick() { OpenAddress(kForumAddress); }
void MainWindow::OnAboutClick() { InfoBox(WideFromWindows1252(kAboutText)); }

// As a switch: the label shows what the folder holds afterwards, also after a failure, whose
// error box is the usual one. No administrator repeat is offered: that repeat only switches.
void MainWindow::OnRestoreClick()
{
    std::vector<std::string> restored;
    const std::exception_ptr failure = RunWaitingCommand(
        [&](const WaitingFunction& whileWaiting) { restored = RestoreKeptCopies(m_appState.Game, whileWaiting); });
    if (failure)
        RunGuarded([&] { std::rethrow_exception(failure); });
    else
        InfoBox(restored.empty() ? WideFromWindows1252(kNothingToRestoreText) : RestoredText(restored));
    QuitIfAskedWhileWaiting();
}

void MainWindow::AddRestoreItem()
{
    const HMENU menu = GetSystemMenu(Handle(), FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_GRAYED, kRestoreCommand, WideFromWindows1252(kRestoreItemText).c_str());
}

void MainWindow::EnableRestoreItem()
{
    const UINT state = HasKeptCopy(m_appState.Game) ? MF_ENABLED : MF_GRAYED;
    EnableMenuItem(GetSystemMenu(Handle(), FALSE), kRestoreCommand, MF_BYCOMMAND | state);
}

// The label follows every switch: a failed one has put the old files back, and the label
// shows them before the error box does. Any box shows over the window as it now is: the
// switch is done, so a wait for another copy is over and its caption goes first. A close
// asked for meanwhile waits for the box.
void MainWindow::SwitchVersion(GameVersion version)
{
    bool isConfirmed = false;
    const std::exception_ptr failure = RunWaitingCommand([&](const WaitingFunction& whileWaiting) {
        isConfirmed = SwitchTo(version, m_appState.Game, {.turn = {.whileWaiting = whileWaiting}});
    });
    if (failure)
        ShowSwitchFailure(failure, version);
    else if (isConfirmed)
        InfoBox(SwitchedText(version));
    else
        ErrorBox(WideFromWindows1252(kExeGoneAfterSwitchText));  // no silent success without the game
    QuitIfAskedWhileWaiting();
}

// Runs a command that may wait for another copy, and returns its failure, if any, for the
// caller's box. Before that box, the window is put back as it was before the wait and the
// label shows what the folder now holds.
std::exception_ptr MainWindow::RunWaitingCommand(const std::function<void(const WaitingFunction&)>& command)
{
    std::exception_ptr failure;
    try {
        command([this](DWORD waitedMs) { WaitForOtherCopy(waitedMs); });
    } catch (...) {
        failure = std::current_exception();
    }
    PutBackAfterWaiting();
    ShowInstalledVersion();
    return failure;
}

// A game under Program Files refuses a player without administrator rights: the error box
// then offers to repeat the switch with them, and the label follows the repeat. Any other
// failure shows in the usual box.
void MainWindow::ShowSwitchFailure(const std::exception_ptr& failure, GameVersion version)
{
    RunGuarded([&] {
        try {
            std::rethrow_exception(failure);
        } catch (const Exception& refused) {
            if (!IsRepeatOffered(refused))
                throw;
            try {
                OfferElevatedSwitch(refused, version, m_appState.Game);
            } catch (...) {
                ShowInstalledVersion();  // the repeat may have switched before this failed
                throw;
            }
            ShowInstalledVersion();
        }
    });
}

// Another copy of the program (another user's, another PC's on a shared folder) is switching
// this game folder: the switch waits for it, and the window keeps painting meanwhile but
// takes no input, so no second command starts inside the first.
void MainWindow::WaitForOtherCopy(unsigned long waitedMs)
{
    if (!m_waitingWindows)
        m_waitingWindows.emplace();

    if (waitedMs >= kWaitNoticeAfterMs && !m_isShowingWait) {
        m_isShowingWait = true;
        SetWindowTextW(Handle(), WideFromWindows1252(kWaitingCaption).c_str());
    }
    Application::DispatchPendingMessages(m_quitWhileWaiting);
}

void MainWindow::QuitIfAskedWhileWaiting()
{
    if (m_quitWhileWaiting)
        PostQuitMessage(*std::exchange(m_quitWhileWaiting, std::nullopt));  // for the main loop, afterwards
}

void MainWindow::PutBackAfterWaiting()
{
    m_waitingWindows.reset();
    if (m_isShowingWait) {
        m_isShowingWait = false;
        SetWindowTextW(Handle(), WideFromWindows1252(Layout().form.text).c_str());
    }
}

void MainWindow::ShowGamePath(const std::string& path)
{
    if (const Control* box = FindControl(kPathBoxId))
        SetWindowTextW(box->window, WideFromAnsi(path).c_str());
}

// After every look at the folder (start, "Cambiar", each switch or restore) the restore item
// follows what the folder holds as well.
void MainWindow::ShowInstalledVersion()
{
    if (Control* label = FindControl(kInstalledVersionLabelId)) {
        SetWindowTextW(label->window, InstalledVersionText(ReadInstalledVersion(m_appState.Game)).c_str());
        FitText(*label);
    }
    EnableRestoreItem();
}

