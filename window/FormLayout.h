// FormLayout.h: the main window's stored layout, read from a resource of the executable.
#pragma once
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

enum class ControlKind { Form, Image, Label, Button, Edit, StaticText };

// A colour of the layout: none, a fixed RGB value, or one of the system's colours.
struct LayoutColor {
    enum class Source { None, Rgb, System } source = Source::None;
    COLORREF rgb = 0;
    int systemIndex = 0;  // COLOR_* when source is System
    bool IsSet() const { return source != Source::None; }
    COLORREF Resolve() const { return source == Source::System ? GetSysColor(systemIndex) : rgb; }
};

// One row: the window itself or one of its controls, in pixels at 96 dots per inch.
struct LayoutRow {
    std::string name;
    int id = 0;             // the control's window id; 0 for the form
    ControlKind kind = ControlKind::Label;
    int left = 0, top = 0, width = 0, height = 0;
    std::string text;
    std::string hint;
    std::string fontFace;   // empty: the window's font
    int fontHeight = 0;     // LOGFONT convention: negative = character height, positive = cell height
    bool isItalic = false;
    bool isSunken = false;  // soft lowered bevel
    bool isFlat = false;    // single-line border without the 3-D edge
    bool isCentered = false;
    bool isAutoSize = false;
    bool isFitted = false;  // image: shrink the bitmap to the area, proportions kept
    LayoutColor color;
    LayoutColor background;
    int tabOrder = -1;      // -1: takes no focus
    std::string event;      // handler name, empty: none
};

struct FormLayout {
    LayoutRow form;
    std::vector<LayoutRow> controls;
};

// Thrown for a malformed layout; the message names the row and the field.
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the layout text (Windows-1252). Throws LayoutError; never returns a partial layout.
FormLayout ParseFormLayout(const std::string& text);

// The layout text stored in the executable under the given resource name.
std::string LoadLayoutText(HMODULE module, const char* resourceName);
