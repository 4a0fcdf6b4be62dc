// The program's texts and paths on their way to and from the W functions. The tests run with
// Windows-1252 as the ANSI code page; another code page is the end-to-end suite's (CodePageTest).
#include "win32/WideText.h"

#include <gtest/gtest.h>

#include <string>

TEST(WideText, ProgramTextsAreReadAsWindows1252)
{
    EXPECT_EQ(WideFromWindows1252("Versi\xf3n instalada: 2.0"), L"Versi\u00f3n instalada: 2.0");
    // The bytes Windows-1252 puts apart from Latin-1: the question mark, the euro, the dash.
    EXPECT_EQ(WideFromWindows1252("\xbf" "C\x80" "\x96"), L"\u00bfC\u20ac\u2013");
    EXPECT_EQ(WideFromWindows1252(""), L"");
}

// A character the code page lacks is refused, never replaced by a look-alike: a best fit turns
// a fullwidth backslash into a folder separator, a fullwidth colon into a drive's, a fullwidth
// quote into the end of a command-line value.
TEST(WideText, APathWithoutAnExactAnsiFormIsRefusedNotFitted)
{
    struct Case { const wchar_t* wide; const char* marked; bool isExact; };
    const Case cases[] = {
        {L"C:\\Juegos\\Campa\u00f1a", "C:\\Juegos\\Campa\xf1" "a", true},
        {L"C:\\Juegos\\AoK\\", "C:\\Juegos\\AoK\\", true},
        {L"", "", true},
        {L"C:\\Juegos\\\u0418\u0433\u0440\u044b", "C:\\Juegos\\\x01\x01\x01\x01", false},  // Cyrillic
        {L"C:\\Juegos\uff3cAoK", "C:\\Juegos\x01" "AoK", false},   // fullwidth backslash
        {L"D\uff1a\\AoK", "D\x01\\AoK", false},                   // fullwidth colon
        {L"C:\\\uff02AoK", "C:\\\x01" "AoK", false},              // fullwidth quote
        {L"C:\\\u0100oK", "C:\\\x01oK", false},                   // A with macron, best fit "A"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "marked: " << c.marked);
        EXPECT_EQ(AnsiFromWideMarked(c.wide), c.marked);
        const std::optional<std::string> exact = AnsiFromWide(c.wide);
        EXPECT_EQ(exact.has_value(), c.isExact);
        if (exact) {
            EXPECT_EQ(*exact, c.marked);
        }
        if (c.isExact) {
            EXPECT_EQ(WideFromAnsi(c.marked), c.wide);  // and back, as the path box shows it
        }
    }
}

TEST(WideText, AConsoleGetsItsOwnCodePage)
{
    EXPECT_EQ(BytesInCodePage(L"versi\u00f3n", 850), "versi\xa2n");
    EXPECT_EQ(BytesInCodePage(L"\u0432\u0435\u0440\u0441\u0438\u044f", 866), "\xa2\xa5\xe0\xe1\xa8\xef");
}
