// FormLayout.cpp: the layout is text, one row per line, fields separated by '|':
//   name | id | kind | left | top | width | height | text | hint | font | font height |
//   flags | colour | background | tab order | event
// A control's id is its window's, for good: what finds it from outside. The form row has none.
// Lines starting with '#' and blank lines are skipped. Flags are comma-separated words.
// An image row's text names its picture resource: a JPEG drawn at its natural size (scaled
// as the rest by the screen's DPI / 96) and cut to the area, or with the flag "fit" a bitmap
// shrunk to the area.
#include "FormLayout.h"

#include "win32/ModuleResource.h"

#include <cstdlib>
#include <utility>

namespace {

// The order is the column order of a row: each value indexes both the split fields in ParseRow and
// kFieldNames, so a new column goes into both lists at the same place and into every row of the
// layout. kFieldCount stays last, since it serves as the number of columns.
enum Field { kName, kId, kKind, kLeft, kTop, kWidth, kHeight, kText, kHint, kFont, kFontHeight,
             kFlags, kColor, kBackground, kTabOrder, kEvent, kFieldCount };

const char* const kFieldNames[kFieldCount] = {"name", "id", "kind", "left", "top", "width", "height", "text", "hint",
                                              "font", "font height", "flags", "colour", "background",
                                              "tab order", "event"};

// Cuts blanks at the ends only. '\r' counts as one, so lines ending in CRLF parse like those
// ending in LF.
std::string Trim(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A text in double quotes keeps its blanks: "web " ends in one.
std::string Unquote(const std::string& s)
{
    // The size test keeps a lone quote from serving as both opening and closing one. Only the
    // outer pair goes; quotes further in stay as they are.
    return s.size() >= 2 && s.front() == '"' && s.back() == '"' ? s.substr(1, s.size() - 2) : s;
}

// Every complaint about a row ends here. field indexes kFieldNames, so it must be below
// kFieldCount. Being noreturn lets ParseKind end on a call to it without a return value.
[[noreturn]] void Fail(const std::string& row, int field, const std::string& why)
{
    std::string message = "layout row ";
    message.append(row).append(", field ").append(kFieldNames[field]).append(": ").append(why);
    throw LayoutError(message);
}

// Takes a whole decimal number from -10000 to 10000. An empty value is settled first, because
// strtol would read it as 0 without complaint.
int ParseInt(const std::string& row, int field, const std::string& value, bool isEmptyAllowed, int emptyValue)
{
    if (value.empty()) {
        if (!isEmptyAllowed)
            Fail(row, field, "missing number");
        return emptyValue;
    }
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    // strtol leaves end at the first character it can't use, so "12px" stops at 'p' and is
    // refused. A number too big for a long comes back as the type's limit, which the range test
    // catches.
    if (*end != '\0' || number < -10000 || number > 10000)
        Fail(row, field, "not a number: \"" + value + "\"");
    return static_cast<int>(number);
}

ControlKind ParseKind(const std::string& row, const std::string& value)
{
    static const std::pair<const char*, ControlKind> kinds[] = {
        {"form", ControlKind::Form},     {"image", ControlKind::Image}, {"label", ControlKind::Label},
        {"button", ControlKind::Button}, {"edit", ControlKind::Edit},   {"static", ControlKind::StaticText}};
    for (const auto& [name, kind] : kinds)
        if (value == name)
            return kind;
    Fail(row, kKind, "unknown kind \"" + value + "\"");
}

// An empty value leaves the source at None, which differs from "000000", a colour that is set and
// black. The system names are tried before the value is read as hexadecimal.
LayoutColor ParseColor(const std::string& row, int field, const std::string& value)
{
    static const std::pair<const char*, int> systemColors[] = {
        {"btntext", COLOR_BTNTEXT}, {"btnface", COLOR_BTNFACE}, {"window", COLOR_WINDOW},
        {"windowtext", COLOR_WINDOWTEXT}};
    LayoutColor color;
    if (value.empty())
        return color;
    for (const auto& [name, index] : systemColors) {
        if (value == name) {
            color.source = LayoutColor::Source::System;
            color.systemIndex = index;
            return color;
        }
    }
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(value.c_str(), &end, 16);
    if (value.size() != 6 || *end != '\0')
        Fail(row, field, "not a colour: \"" + value + "\"");
    color.source = LayoutColor::Source::Rgb;
    // The text has red first, while a COLORREF keeps red in its lowest byte: "FF8000" gives red
    // 255, green 128, blue 0, stored as 0x0080FF.
    color.rgb = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return color;
}

void ParseFlags(LayoutRow& row, const std::string& value)
{
    // The test is <=, so the empty piece after a final comma is still visited: "fit," has size 4
    // and start becomes 4, where substr gives an empty flag, which is ignored. An empty field
    // passes the same way.
    size_t start = 0;
    while (start <= value.size()) {
        const size_t comma = value.find(',', start);
        const std::string flag = Trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (flag == "italic") row.isItalic = true;
        else if (flag == "sunken") row.isSunken = true;
        else if (flag == "flat") row.isFlat = true;
        else if (flag == "center") row.isCentered = true;
        else if (flag == "autosize") row.isAutoSize = true;
        else if (flag == "fit") row.isFitted = true;
        else if (!flag.empty()) Fail(row.name, kFlags, "unknown flag \"" + flag + "\"");
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
}

LayoutRow ParseRow(const std::string& line, int lineNumber)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        // Splitting comes before unquoting, so a '|' inside quotes still ends the field. Empty
        // fields are kept, as position alone tells which field a value belongs to.
        const size_t bar = line.find('|', start);
        fields.push_back(Trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    // A row without a name is reported by its line number. fields[0] always exists: the loop
    // stores a piece before it can stop.
    const std::string rowName = fields[0].empty() ? std::string("at line ").append(std::to_string(lineNumber)) : fields[0];
    if (fields[0].empty())
        Fail(rowName, kName, "missing name");
    // Must precede the indexing by Field below. The error names the first missing field: 10 fields
    // give index 10, "font height". With too many, the index is held at the last one, "event".
    if (fields.size() != kFieldCount)
        Fail(rowName, static_cast<int>(std::min<size_t>(fields.size(), kFieldCount - 1)),
             "expected " + std::to_string(kFieldCount) + " fields, found " + std::to_string(fields.size()));

    LayoutRow row;
    row.name = fields[kName];
    // The kind is read before the id because it decides whether an empty id is allowed.
    row.kind = ParseKind(rowName, fields[kKind]);
    row.id = ParseInt(rowName, kId, fields[kId], row.kind == ControlKind::Form, 0);
    // 1 and 2 are IDOK and IDCANCEL, which Enter and Esc send; a control's id is 16 bits in
    // WM_COMMAND.
    if (row.kind != ControlKind::Form && (row.id <= IDCANCEL || row.id > 0xFFFF))
        Fail(rowName, kId, "must be from 3 to 65535");
    if (row.kind == ControlKind::Form && row.id != 0)
        Fail(rowName, kId, "the form has none");
    // Positions may be negative; only the size has to be above zero.
    row.left = ParseInt(rowName, kLeft, fields[kLeft], false, 0);
    row.top = ParseInt(rowName, kTop, fields[kTop], false, 0);
    row.width = ParseInt(rowName, kWidth, fields[kWidth], false, 0);
    row.height = ParseInt(rowName, kHeight, fields[kHeight], false, 0);
    if (row.width <= 0 || row.height <= 0)
        Fail(rowName, row.width <= 0 ? kWidth : kHeight, "size must be positive");
    row.text = Unquote(fields[kText]);
    row.hint = Unquote(fields[kHint]);
    row.fontFace = fields[kFont];
    row.fontHeight = ParseInt(rowName, kFontHeight, fields[kFontHeight], true, 0);
    // A height without a face is accepted; a face without a height is not, and an empty height
    // counts as 0 here.
    if (!row.fontFace.empty() && row.fontHeight == 0)
        Fail(rowName, kFontHeight, "a font needs a height");
    ParseFlags(row, fields[kFlags]);
    row.color = ParseColor(rowName, kColor, fields[kColor]);
    row.background = ParseColor(rowName, kBackground, fields[kBackground]);
    row.tabOrder = ParseInt(rowName, kTabOrder, fields[kTabOrder], true, -1);
    row.event = fields[kEvent];
    return row;
}

}  // namespace

// Builds the layout in a local object, so a LayoutError from any row discards what was read before
// it. The form row must come before the controls, and there must be exactly one.
FormLayout ParseFormLayout(const std::string& text)
{
    FormLayout layout;
    bool hasForm = false;
    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        // A last line without '\n' ends at the text's size; start then moves one past it and the
        // loop stops.
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        // Counted before skipping, so comments and blank lines are included and the number matches
        // the line in the layout text.
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        LayoutRow row = ParseRow(line, lineNumber);
        if (row.kind == ControlKind::Form) {
            if (hasForm)
                Fail(row.name, kKind, "a second form row");
            layout.form = std::move(row);
            hasForm = true;
            continue;
        }
        if (!hasForm)
            Fail(row.name, kKind, "controls must follow the form row");
        // Compares with every control accepted so far; the form isn't in this list, so its name
        // may recur. The else belongs to the inner if.
        for (const LayoutRow& earlier : layout.controls)
            if (earlier.name == row.name)
                Fail(row.name, kName, "name used twice");
            else if (earlier.id == row.id)
                Fail(row.name, kId, "id used twice");
        layout.controls.push_back(std::move(row));
    }
    // Reached for an empty text or one holding only comments and blank lines.
    if (!hasForm)
        throw LayoutError("layout: no form row");
    return layout;
}

// Returns the resource's bytes as a string of its own, unparsed; a malformed layout shows only in
// ParseFormLayout. A missing resource throws the same LayoutError type, so one handler can serve
// both steps.
std::string LoadLayoutText(HMODULE module, const char* resourceName)
{
    const std::optional<std::string_view> text = FindResourceBytes(module, resourceName, kRawDataType);
    if (!text)
        throw LayoutError(std::string("layout resource ") + resourceName + " is missing");
    return std::string(*text);
}
