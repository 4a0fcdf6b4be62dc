// TextFit.cpp: measures a text as the standard controls lay it out, and steps a font down
// until the text fits.
#include "TextFit.h"

#include "GdiObjects.h"

#include <cstdlib>

namespace {

// Below this character height a text is no longer read; it takes this size and is clipped.
constexpr int kSmallestHeight = 7;

// The text's extent in font: the widest line and the lines' total height.
SIZE ExtentOf(HFONT font, const std::wstring& text, const TextBox& box)
{
    const WindowDc screenDc;
    const HDC screen = screenDc.Get();
    const SelectedObject selected(screen, font);
    SIZE extent{};
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen, &metrics);
    if (box.flow == TextFlow::OneLine) {
        GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
        extent.cy = metrics.tmHeight;
    } else {
        // A word longer than the width stays on its line and widens the result.
        RECT area{0, 0, box.room.cx, 0};
        DrawTextW(screen, text.c_str(), static_cast<int>(text.size()), &area,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        extent = {area.right, text.empty() ? 0 : area.bottom};
    }
    return extent;
}

}  // namespace

bool IsFaceSubstituted(HFONT font)
{
    LOGFONTA asked{};
    if (!GetObjectA(font, sizeof asked, &asked))
        return true;  // nothing known of it: measure, as for a substitute
    const WindowDc screen;
    const SelectedObject selected(screen.Get(), font);
    char drawn[LF_FACESIZE] = {};
    const int length = GetTextFaceA(screen.Get(), LF_FACESIZE, drawn);
    return length <= 0 || lstrcmpiA(drawn, asked.lfFaceName) != 0;
}

bool IsTextWhole(HFONT font, const std::wstring& text, const TextBox& box)
{
    const SIZE extent = ExtentOf(font, text, box);
    return extent.cx <= box.room.cx && extent.cy <= box.room.cy;
}

Font FontFittingText(HFONT designed, const std::wstring& text, const TextBox& box)
{
    if (IsTextWhole(designed, text, box))
        return Font();
    LOGFONTA font{};
    if (!GetObjectA(designed, sizeof font, &font))
        return Font();
    // The height keeps its sign: negative asks for the character height, positive for the cell.
    const int sign = font.lfHeight < 0 ? -1 : 1;
    for (int height = std::abs(font.lfHeight) - 1; height >= kSmallestHeight; --height) {
        font.lfHeight = sign * height;
        font.lfWidth = 0;
        Font smaller(CreateFontIndirectA(&font));
        if (smaller.Get() && (height == kSmallestHeight || IsTextWhole(smaller.Get(), text, box)))
            return smaller;
    }
    return Font();
}
