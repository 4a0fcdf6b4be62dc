// Every text of the window whole in its control, measured inside the running program in the
// font each control really got: in the tests' prefix, which has Wine's fonts and so the
// designed faces, in a new prefix of Debian's Wine without them, as Linux players have, and
// in a Russian locale, whose bitmap faces are drawn for Cyrillic, without the Spanish accents.
#include "Driver.h"

#include "Files.h"
#include "TempFolder.h"

#include "window/FormLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {


// One control as the measuring library inside the program saw it.
struct MeasuredControl {
    int id = 0;
    std::string className;
    unsigned long style = 0;
    SIZE client{};
    std::string faceAsked;
    long heightAsked = 0;
    std::string faceGot;
    long lineHeight = 0;
    long lineWidth = 0;
    SIZE wrapped{};        // wrapped at the client width
    SIZE wrappedInside{};  // wrapped at the client width less a bevel of 2 on each side
    int missingGlyphs = 0; // characters of the text the font has no drawing for
    std::string text;      // UTF-8
};

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');)
        fields.push_back(field);
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

// Runs the 32-bit measuring library in the program through the 32-bit rundll32 and reads
// its report. Empty when it could not run; the failure says why.
std::vector<MeasuredControl> MeasureControls(HWND window, const std::string& reportPath)
{
    if (!RunProbe("textfitprobe.dll", window, reportPath))
        return {};

    std::vector<MeasuredControl> controls;
    std::istringstream report(ReadBytes(reportPath));
    bool isComplete = false;
    for (std::string line; std::getline(report, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "end") {
            isComplete = true;
            break;
        }
        const std::vector<std::string> f = SplitTabs(line);
        if (f.size() != 16) {
            ADD_FAILURE() << "unreadable report line: " << line;
            continue;
        }
        MeasuredControl c;
        c.id = std::atoi(f[0].c_str());
        c.className = f[1];
        c.style = std::strtoul(f[2].c_str(), nullptr, 16);
        c.client = {std::atol(f[3].c_str()), std::atol(f[4].c_str())};
        c.faceAsked = f[5];
        c.heightAsked = std::atol(f[6].c_str());
        c.faceGot = f[7];
        c.lineHeight = std::atol(f[8].c_str());
        c.lineWidth = std::atol(f[9].c_str());
        c.wrapped = {std::atol(f[10].c_str()), std::atol(f[11].c_str())};
        c.wrappedInside = {std::atol(f[12].c_str()), std::atol(f[13].c_str())};
        c.missingGlyphs = std::atoi(f[14].c_str());
        c.text = f[15];
        controls.push_back(c);
    }
    EXPECT_TRUE(isComplete) << "the measuring library wrote no whole report to " << reportPath;
    return controls;
}

// Why a control's text is not whole, as the standard controls draw it; empty when it is.
std::string WhyNotWhole(const MeasuredControl& c)
{
    std::ostringstream why;
    if (c.className == "Button") {
        // The edge and the focus rectangle take 3 pixels on each side.
        if (c.lineWidth > c.client.cx - 6 || c.lineHeight > c.client.cy - 6)
            why << "one line of " << c.lineWidth << " x " << c.lineHeight << " in a button of " << c.client.cx << " x "
                << c.client.cy;
    } else if (c.className == "Edit") {
        if (c.lineHeight > c.client.cy)  // the path scrolls sideways; only its height must fit
            why << "a line " << c.lineHeight << " high in a box " << c.client.cy << " high";
    } else if ((c.style & SS_TYPEMASK) == SS_OWNERDRAW) {
        if (c.wrappedInside.cx > c.client.cx - 4 || c.wrappedInside.cy > c.client.cy - 4)
            why << "wrapped to " << c.wrappedInside.cx << " x " << c.wrappedInside.cy << " inside a bevel of "
                << c.client.cx - 4 << " x " << c.client.cy - 4;
    } else if (!c.text.empty()) {
        if (c.wrapped.cx > c.client.cx || c.wrapped.cy > c.client.cy)
            why << "wrapped to " << c.wrapped.cx << " x " << c.wrapped.cy << " in a label of " << c.client.cx << " x "
                << c.client.cy;
    }
    return why.str();
}

// Whether this system draws "MS Sans Serif" in that face with the texts' accented letters, or
// substitutes another: under another ANSI code page the face comes drawn for that one's letters.
bool HasFace(const char* face)
{
    LOGFONTA asked{};
    asked.lfHeight = -11;
    asked.lfCharSet = ANSI_CHARSET;
    lstrcpynA(asked.lfFaceName, face, LF_FACESIZE);
    const HFONT font = CreateFontIndirectA(&asked);
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    char got[LF_FACESIZE] = {};
    GetTextFaceA(screen, sizeof got, got);
    WORD accented = 0;
    GetGlyphIndicesW(screen, L"\u00f3", 1, &accented, GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return lstrcmpiA(got, face) == 0 && accented != 0xFFFF;
}

FormLayout ProgramLayout()
{
    const HMODULE image =
        LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    FormLayout layout = ParseFormLayout(image ? LoadLayoutText(image, "MAINFORM") : std::string());
    if (image)
        FreeLibrary(image);
    return layout;
}

}  // namespace

// The longest texts the window shows: the path of a game folder and the unknown version.
TEST(TextFitTest, EveryTextIsWholeInTheFontItsControlGot)
{
    const bool hasDesignedFaces = HasFace("MS Sans Serif");
    if (std::getenv("TROBELIN_WITHOUT_WINE_FONTS")) {
        ASSERT_FALSE(hasDesignedFaces) << "this prefix was to lack Wine's fonts, but has \"MS Sans Serif\"";
    }

    TempFolder program;
    TempFolder game;
    WriteBytes(game / "Empires2.exe", "not one of the versions");
    WriteBytes(program / "aok.ini", SettingsNaming(game.Path()));
    ProgramUnderTest app(program.Path(), program.Path());
    ASSERT_TRUE(app.MainWindow());
    const std::wstring unknown = WideFromWindows1252("Versi\xf3n instalada: desconocida");
    std::wstring shown;
    WaitFor([&] { return (shown = ProgramUnderTest::WideTextOf(app.InstalledVersionLabel())) == unknown; }, 10000);
    ASSERT_TRUE(shown == unknown) << "the label reads " << AnsiFromWideMarked(shown);

    const std::vector<MeasuredControl> controls = MeasureControls(app.MainWindow(), program / "fit.txt");
    const FormLayout layout = ProgramLayout();
    // One row for each control of the layout (the pictures are painted by the window itself),
    // or a control left out would go unmeasured.
    std::vector<int> ids, expectedIds;
    for (const MeasuredControl& c : controls)
        ids.push_back(c.id);
    std::sort(ids.begin(), ids.end());
    for (const LayoutRow& row : layout.controls)
        if (row.kind != ControlKind::Image)
            expectedIds.push_back(row.id);
    std::sort(expectedIds.begin(), expectedIds.end());
    ASSERT_EQ(ids, expectedIds) << "the controls measured, by id";
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    int substituted = 0;
    for (const MeasuredControl& c : controls) {
        SCOPED_TRACE(c.className + " \"" + c.text + "\" in \"" + c.faceGot + "\" (asked \"" + c.faceAsked + "\" " +
                     std::to_string(c.heightAsked) + ")");
        EXPECT_EQ(WhyNotWhole(c), "");
        EXPECT_EQ(c.missingGlyphs, 0) << "letters the font cannot draw";
        const auto row = std::find_if(layout.controls.begin(), layout.controls.end(),
                                      [&](const LayoutRow& r) { return r.id == c.id; });
        ASSERT_NE(row, layout.controls.end()) << "a control with an id of no row: " << c.id;
        const LayoutRow& designed = *row;
        const int designedHeight = designed.fontFace.empty() ? layout.form.fontHeight : designed.fontHeight;
        // Drawn in a substitute, or in one the program took for the face, at the size fitted to it.
        substituted += lstrcmpiA(c.faceAsked.c_str(), c.faceGot.c_str()) != 0 ||
                       c.heightAsked != MulDiv(designedHeight, dpi, 96);
        // Where the faces exist the window looks as designed: no text needed a smaller size.
        if (hasDesignedFaces) {
            EXPECT_EQ(c.heightAsked, MulDiv(designedHeight, dpi, 96)) << designed.name;
        }
    }
    // Without the faces the controls really drew in substitutes, so the check above saw them.
    if (!hasDesignedFaces) {
        EXPECT_GT(substituted, 0);
    }
    EXPECT_TRUE(app.Close() == 0);
}
