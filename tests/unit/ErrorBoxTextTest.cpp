// The error box adds a full stop after a last character above "." and nowhere else.
#include "window/MessageBoxes.h"
#include "win32/WideText.h"

#include <gtest/gtest.h>

TEST(ErrorBoxText, FullStopFollowsTheLastCharacter)
{
    struct Case { const char* message; const char* shown; };
    const Case cases[] = {
        {"Stream write error", "Stream write error."},      // letter
        {"Resource TESTFILE9 not found", "Resource TESTFILE9 not found."},
        {"code 5", "code 5."},                              // digit
        {"why?", "why?."},                                  // '?' lies above '.'
        {"Path:", "Path:."},
        {"Already a sentence.", "Already a sentence."},
        {"Cambiado!", "Cambiado!"},
        {"(closed)", "(closed)"},
        {"quoted \"x\"", "quoted \"x\""},
        {"list,", "list,"},
        {"trailing blank ", "trailing blank "},
        {"Unable to write to C:\\a\\aok.ini", "Unable to write to C:\\a\\aok.ini."},
        {"Versi\xf3n", "Versi\xf3n."},                      // a Windows-1252 letter counts as above
        {"", ""},                                           // nothing to end
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorBoxText(WideFromWindows1252(c.message)), WideFromWindows1252(c.shown))
            << "message: \"" << c.message << "\"";
}
