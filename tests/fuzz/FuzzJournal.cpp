// FuzzJournal.cpp: any bytes as trobelin.jnl. Beside the sanitizers' checks, the writer and
// the reader must agree on the format: of the rows read, those the writer can record (names
// as Windows allows them, an entry without the copy's separator) are written and read back
// as the very same rows, and never as a cut line.
#include "core/JournalText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

bool HasAnyOf(const std::string& text, std::string_view characters)
{
    return text.find_first_of(characters) != std::string::npos;
}

// No Windows file name holds '|', '>' or a line break, and the entries are the program's own
// names; a row read from other bytes may be beyond what the format can carry.
bool IsWritable(const JournalRow& row)
{
    return !row.gameFilePath.empty() && !HasAnyOf(row.gameFilePath, "|>\r\n") && !HasAnyOf(row.entryName, ">\r\n") &&
           !HasAnyOf(row.sourceCopyPath, "\r\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const JournalText parsed = ParseJournalText(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<JournalRow> writable;
    std::copy_if(parsed.recordedRows.begin(), parsed.recordedRows.end(), std::back_inserter(writable), IsWritable);
    const JournalText readBack = ParseJournalText(FormatJournalText(writable));
    if (readBack.isLastLineCut || readBack.recordedRows != writable) {
        std::fprintf(stderr, "fuzz_journal: the writer's journal reads back as other rows\n");
        std::abort();
    }
    return 0;
}
