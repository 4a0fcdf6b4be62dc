// JournalText.cpp: the journal's lines, written and parsed.
#include "JournalText.h"

#include <optional>

namespace {

// Names and entries are split by a character no file name may hold.
constexpr char kEntrySeparator = '|';
// A restore's row names the kept copy after another such character. A program that knows
// no restore reads the whole line as one name, which is no game file, and refuses it.
constexpr char kCopySeparator = '>';
constexpr std::string_view kLineEnd = "\r\n";

std::optional<JournalRow> ParseLine(std::string_view line)
{
    if (line.size() < 3 || (line[0] != '0' && line[0] != '1') || line[1] != ' ')
        return std::nullopt;
    const size_t copySeparator = line.find(kCopySeparator);
    const size_t separator = copySeparator != std::string_view::npos ? copySeparator : line.find(kEntrySeparator);
    const std::string name(line.substr(2, separator == std::string_view::npos ? std::string_view::npos : separator - 2));
    const std::string after(separator == std::string_view::npos ? std::string_view() : line.substr(separator + 1));
    if (copySeparator != std::string_view::npos)
        return JournalRow{name, line[0] == '1', "", after};
    return JournalRow{name, line[0] == '1', after};
}

}  // namespace

std::string FormatJournalText(const std::vector<JournalRow>& recordedRows)
{
    std::string text;
    for (const JournalRow& row : recordedRows) {
        text.append(row.didExist ? "1 " : "0 ").append(row.gameFilePath);
        if (!row.sourceCopyPath.empty())
            text.append(1, kCopySeparator).append(row.sourceCopyPath);
        else if (!row.entryName.empty())
            text.append(1, kEntrySeparator).append(row.entryName);
        text.append(kLineEnd);
    }
    return text;
}

JournalText ParseJournalText(std::string_view text)
{
    JournalText parsed;
    for (size_t start = 0; start < text.size();) {
        // Every row ends in its line break.
        const size_t end = text.find(kLineEnd, start);
        if (end == std::string_view::npos) {
            parsed.isLastLineCut = true;
            break;
        }
        if (std::optional<JournalRow> row = ParseLine(text.substr(start, end - start)))
            parsed.recordedRows.push_back(std::move(*row));
        start = end + kLineEnd.size();
    }
    return parsed;
}
