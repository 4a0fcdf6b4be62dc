// TextFit.h: keeps a control's text whole when the system draws it in another face than the
// designed one. A system without a face substitutes one, often wider (Wine without its own
// fonts draws "MS Sans Serif" in DejaVu Sans), and a label sized for the designed face
// would lose its last word.
#pragma once
#include "GdiObjects.h"

#include <windows.h>

#include <string>

// How a control lays out its text.
enum class TextFlow {
    OneLine,  // buttons and edit boxes: one line, clipped
    Wrapped,  // labels: broken at spaces into lines, clipped at the bottom
};

// The room the text has in a control (its client area less any border it draws), and how
// the control lays the text out in it.
struct TextBox {
    SIZE room{};
    TextFlow flow = TextFlow::OneLine;
};

// True when the system draws font in another face than the one it names: the face is
// missing and a substitute stands in for it.
bool IsFaceSubstituted(HFONT font);

// True when the whole text, in font, shows in the box. Measured as it is drawn: the text
// the control holds, as the W functions give it.
bool IsTextWhole(HFONT font, const std::wstring& text, const TextBox& box);

// An empty Font when the text is whole in designed, the size the layout asks for. Otherwise
// the largest smaller size of the same face in which it is whole, or the smallest readable
// size when none is.
Font FontFittingText(HFONT designed, const std::wstring& text, const TextBox& box);
