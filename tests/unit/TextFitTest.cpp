// A face the system has is drawn as itself, whatever case its name is written in; a face it
// lacks is drawn in a substitute, and only then are a control's texts measured for fit.
#include "window/TextFit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

int CALLBACK KeepFirstScalableFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM found) noexcept
{
    auto& face = *reinterpret_cast<std::string*>(found);
    if (!(type & TRUETYPE_FONTTYPE) || font->lfFaceName[0] == '@')  // '@': the vertical variant
        return 1;
    face = font->lfFaceName;
    return 0;
}

// The name of a TrueType face this system has, as it lists it.
std::string InstalledFace()
{
    LOGFONTA all{};
    all.lfCharSet = ANSI_CHARSET;
    std::string face;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(screen, &all, KeepFirstScalableFace, reinterpret_cast<LPARAM>(&face), 0);
    ReleaseDC(nullptr, screen);
    return face;
}

Font FontOfFace(const std::string& face, int height)
{
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfCharSet = ANSI_CHARSET;
    lstrcpynA(font.lfFaceName, face.c_str(), LF_FACESIZE);
    return Font(CreateFontIndirectA(&font));
}

std::string InOtherCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(static_cast<unsigned char>(c))
                                                                         : std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

TEST(TextFit, OnlyAMissingFaceCountsAsSubstituted)
{
    const std::string installed = InstalledFace();
    ASSERT_FALSE(installed.empty()) << "no TrueType face on this system";
    struct Case {
        std::string face;
        int height;
        bool isSubstituted;
    };
    const Case cases[] = {
        {installed, -11, false},
        {installed, -37, false},
        {InOtherCase(installed), -11, false},  // face names are compared as the system does, without case
        {"Trobelin Missing Face", -11, true},
        {"Trobelin Missing Face", -37, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face + " at " + std::to_string(c.height));
        const Font font = FontOfFace(c.face, c.height);
        ASSERT_TRUE(font.Get());
        EXPECT_EQ(IsFaceSubstituted(font.Get()), c.isSubstituted);
    }
}
