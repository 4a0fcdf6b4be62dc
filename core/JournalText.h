// JournalText.h: the bytes of trobelin.jnl, written and read back. No Win32 here: a journal
// lies in a folder the player's programs can write, and the administrator's repeat reads it,
// so this part is fuzzed on the host (tests/fuzz). What the rows may name is checked against
// the disk by ReadJournal (core/SwitchJournal.h).
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct JournalRow {
    std::string gameFilePath;
    bool didExist = false;  // false: the switch creates it, so going back removes it
    std::string entryName;  // the entry the switch writes there; "" for a removal or a restore
    std::string sourceCopyPath = {};  // a restore: the kept copy ("Empires2.exe.2.bak") it puts there

    bool operator==(const JournalRow&) const = default;
};

// "1 Empires2.exe|TESTFILE2" per row, each ended by CR LF: whether the file existed, its
// name as the journal records it, and the entry written there; for a restore
// "1 Empires2.exe>Empires2.exe.2.bak", the kept copy's name.
std::string FormatJournalText(const std::vector<JournalRow>& recordedRows);

struct JournalText {
    std::vector<JournalRow> recordedRows;  // the files as the journal names them
    // The last line had no line break: a power cut before the journal reached the disk
    // (core/SwitchJournal.cpp says when that line may be dropped). Not among the rows.
    bool isLastLineCut = false;
};

// The rows of a journal's bytes. A line that is no row (zeros where a power cut lost the
// journal's bytes) is skipped.
JournalText ParseJournalText(std::string_view text);
