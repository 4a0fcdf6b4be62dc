// The look of the real window, read from the screen: bevels, colours and slanted texts.
#include "Driver.h"
#include "ScreenPixels.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

std::string Hex(COLORREF color)
{
    char text[16];
    wsprintfA(text, "%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

bool IsRedText(COLORREF c) { return GetRValue(c) > 128 && GetGValue(c) < 80 && GetBValue(c) < 80; }
bool IsDarkText(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96; }

// How far the text must be sheared back to stand upright: the shear that gives its columns
// the sharpest outline. Near 0 for upright text, clearly positive for text leaning right.
double SlantOf(const std::vector<POINT>& points)
{
    if (points.empty())
        return 0;
    LONG top = points.front().y, bottom = top;
    for (const POINT& p : points) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const double middle = (top + bottom) / 2.0;
    double best = 0;
    long bestScore = -1;
    for (int step = -10; step <= 10; ++step) {
        const double shear = step * 0.05;
        std::map<long, long> columns;
        for (const POINT& p : points)
            ++columns[std::lround(p.x + shear * (p.y - middle))];
        long score = 0;
        for (const auto& [column, count] : columns)
            score += count * count;
        if (score > bestScore) {
            bestScore = score;
            best = shear;
        }
    }
    return best;
}

class LookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_app.MainWindow());
        SetCursorPos(2, 2);  // no hint over the window
        ASSERT_TRUE(ScreenPixels::WaitUntilPainted(m_app.MainWindow())) << "the window never stopped changing";
    }
    RECT ScreenRectOf(const char* className, const char* text) const
    {
        RECT rect{};
        const HWND control = m_app.Control(className, text);
        EXPECT_TRUE(control) << text;
        GetWindowRect(control, &rect);
        return rect;
    }
    TempFolder m_program;
    ProgramUnderTest m_app{m_program.Path(), m_program.Path()};
};

}  // namespace

// Each link text sits in a soft lowered bevel: two edges of one pixel, the darker outside,
// and shows red letters on black inside it.
TEST_F(LookTest, LinkTextsHaveASoftLoweredBevelAndRedLettersOnBlack)
{
    const ScreenPixels screen = ScreenPixels::OfWindow(m_app.MainWindow());
    const COLORREF outerDark = GetSysColor(COLOR_3DDKSHADOW), innerDark = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF outerLight = GetSysColor(COLOR_BTNHIGHLIGHT), innerLight = GetSysColor(COLOR_3DLIGHT);
    for (const char* text : {"web ", "foro", "?"}) {
        SCOPED_TRACE(text);
        const RECT r = ScreenRectOf("Static", text);
        const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
        struct Edge { const char* name; int x, y; COLORREF expected; };
        const Edge edges[] = {
            {"left, outer", r.left, midY, outerDark},       {"left, inner", r.left + 1, midY, innerDark},
            {"top, outer", midX, r.top, outerDark},         {"top, inner", midX, r.top + 1, innerDark},
            {"right, outer", r.right - 1, midY, outerLight}, {"right, inner", r.right - 2, midY, innerLight},
            {"bottom, outer", midX, r.bottom - 1, outerLight}, {"bottom, inner", midX, r.bottom - 2, innerLight},
        };
        for (const Edge& edge : edges)
            EXPECT_EQ(Hex(screen.At(edge.x, edge.y)), Hex(edge.expected)) << edge.name;

        int red = 0, black = 0;
        for (int y = r.top + 2; y < r.bottom - 2; ++y) {
            for (int x = r.left + 2; x < r.right - 2; ++x) {
                const COLORREF c = screen.At(x, y);
                // Smoothed letters blend red into black; nothing else may show.
                EXPECT_TRUE(GetGValue(c) < 40 && GetBValue(c) < 40) << Hex(c) << " at " << x - r.left << "," << y - r.top;
                red += IsRedText(c);
                black += c == RGB(0, 0, 0);
            }
        }
        EXPECT_GT(red, 15);               // letters were drawn
        EXPECT_GT(black, red);  // on the black ground
    }
}

TEST_F(LookTest, ItalicTextsLeanAndTheOthersStandUpright)
{
    const ScreenPixels screen = ScreenPixels::OfWindow(m_app.MainWindow());
    struct Case { const char* className; const char* text; int inset; bool (*isText)(COLORREF); bool isItalic; };
    const Case cases[] = {
        {"Button", "Cambiar", 3, IsDarkText, true},
        {"Button", "Version 2.0", 3, IsDarkText, false},
        {"Static", "web ", 2, IsRedText, true},
        {"Static", "foro", 2, IsRedText, true},
        {"Static", "www.example.org", 0, IsRedText, false},  // the same blackletter, upright
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RECT r = ScreenRectOf(c.className, c.text);
        std::vector<POINT> letters;
        for (int y = r.top + c.inset; y < r.bottom - c.inset; ++y)
            for (int x = r.left + c.inset; x < r.right - c.inset; ++x)
                if (c.isText(screen.At(x, y)))
                    letters.push_back(POINT{x, y});
        ASSERT_GT(letters.size(), 15u);
        const double slant = SlantOf(letters);
        // Measured under Wine: italic 0.15 to 0.30; upright -0.10 ("V" of MS Sans Serif) to 0.
        if (c.isItalic)
            EXPECT_GE(slant, 0.1) << "leans by " << slant;
        else
            EXPECT_LE(slant, 0.05) << "leans by " << slant;
    }
}
