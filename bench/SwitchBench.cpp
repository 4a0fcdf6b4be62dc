// SwitchBench.cpp: the cost of the prepared, all-or-nothing switch. A 2.0 to 2.0B switch
// (all three files) against (a) the same safe steps done by hand with plain calls (a new
// file beside each target, write, flush, rename over it), (b) a plain overwrite of each
// target and (c) the journaled sequence by hand (journal written and flushed, the new files
// written and flushed, renamed over the targets, the journal deleted); and a 2.0A to 2.0B
// switch (the executable is already right) against the full one. Every round starts from the same folder state and runs the variants in turn, so
// the ratios compare times measured side by side in this run.
#include "core/GameFolder.h"
#include "core/GameVersion.h"
#include "core/PayloadStore.h"

#include <windows.h>

#include "Median.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Baseline (b): one create, write, flush and close straight over the target.
bool WritePlain(const std::string& path, const PayloadEntry& entry)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool isWritten = WriteFile(file, entry.bytes, entry.size, &written, nullptr) && written == entry.size;
    FlushFileBuffers(file);
    CloseHandle(file);
    return isWritten;
}

// Baseline (a): a new file beside the target, written, flushed, then renamed over it.
bool WriteThroughRename(const std::string& path, const PayloadEntry& entry)
{
    const std::string temporary = path + ".tmp";
    return WritePlain(temporary, entry) &&
           MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// Baseline (c): what an all-or-nothing switch cannot do without. A record of the switch is
// on the disk before the first rename and goes after the last; each new file is whole on
// the disk before it takes its name.
bool WriteJournaledByHand(const std::string& journal, const std::vector<std::pair<std::string, PayloadEntry>>& files)
{
    static const char kRecord[] = "0 age.dll|TESTFILE3\r\n0 on.ini|TESTFILE4\r\n1 Empires2.exe|TESTFILE2\r\n";
    if (!WritePlain(journal, PayloadEntry{nullptr, kRecord, sizeof kRecord - 1}))
        return false;
    for (const auto& [path, entry] : files)
        if (!WritePlain(path + ".tmp", entry))
            return false;
    for (const auto& [path, entry] : files)
        if (!MoveFileExA((path + ".tmp").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return false;
    return DeleteFileA(journal.c_str()) != FALSE;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

double TimeOf(const std::function<bool()>& run)
{
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    const bool isDone = run();
    QueryPerformanceCounter(&end);
    if (!isDone) {
        std::printf("a timed write failed\n");
        std::exit(1);
    }
    return Seconds(start, end);
}

// Committed private memory of this process, walked region by region: Wine reports no
// PrivateUsage in GetProcessMemoryInfo.
SIZE_T PrivateBytes()
{
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* address = nullptr; VirtualQuery(address, &region, sizeof region) == sizeof region;
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += region.RegionSize;
    }
    return total;
}

bool Holds(const std::string& path, const PayloadEntry& entry)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return read == entry.size && std::memcmp(bytes.data(), entry.bytes, read) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(20, std::atoi(argv[1])) : 31;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "trobelin-bench-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);

    const GameFolder game(folder);
    const PayloadEntry exe20 = FindPayloadEntry(kPayloadType, kPayload20Exe);
    const PayloadEntry exe = FindPayloadEntry(kPayloadType, kPayload20aExe);
    const PayloadEntry addon = FindPayloadEntry(kPayloadType, kPayloadAddon);
    const PayloadEntry marker = FindPayloadEntry(kPayloadType, kPayloadMarker);

    // Version 2.0 or 2.0A installed, without the add-on: every round starts from one.
    auto install = [&](const PayloadEntry& installed) {
        DeleteFileA(game.AddonPath().c_str());
        DeleteFileA(game.MarkerPath().c_str());
        return WritePlain(game.ExePath(), installed);
    };

    // A switch must write the right bytes before its time means anything.
    for (const PayloadEntry* from : {&exe20, &exe}) {
        install(*from);
        if (!SwitchTo(GameVersion::V20B, game)) {
            std::printf("switch did not confirm\n");
            return 1;
        }
        if (!Holds(game.ExePath(), exe) || !Holds(game.AddonPath(), addon) || !Holds(game.MarkerPath(), marker)) {
            std::printf("switch wrote the wrong bytes\n");
            return 1;
        }
    }

    install(exe20);
    const SIZE_T before = PrivateBytes();
    (void)SwitchTo(GameVersion::V20B, game);
    const SIZE_T after = PrivateBytes();

    auto switchTo20B = [&] {
        (void)SwitchTo(GameVersion::V20B, game);
        return true;
    };
    auto byRename = [&] {
        return WriteThroughRename(game.AddonPath(), addon) && WriteThroughRename(game.MarkerPath(), marker) &&
               WriteThroughRename(game.ExePath(), exe);
    };
    auto journaled = [&] {
        return WriteJournaledByHand(folder + "trobelin.jnl",
                                    {{game.AddonPath(), addon}, {game.MarkerPath(), marker}, {game.ExePath(), exe}});
    };
    auto plain = [&] {
        return WritePlain(game.AddonPath(), addon) && WritePlain(game.MarkerPath(), marker) &&
               WritePlain(game.ExePath(), exe);
    };
    std::vector<double> fullTimes, renameTimes, plainTimes, journaledTimes, partialTimes;
    for (int i = 0; i < rounds; ++i) {
        install(exe20);
        fullTimes.push_back(TimeOf(switchTo20B));
        install(exe20);
        renameTimes.push_back(TimeOf(byRename));
        install(exe20);
        plainTimes.push_back(TimeOf(plain));
        install(exe20);
        journaledTimes.push_back(TimeOf(journaled));
        install(exe);
        partialTimes.push_back(TimeOf(switchTo20B));
    }
    if (!Holds(game.ExePath(), exe) || !Holds(game.AddonPath(), addon)) {
        std::printf("the last switch wrote the wrong bytes\n");
        return 1;
    }

    const double full = Median(fullTimes), rename = Median(renameTimes), overwrite = Median(plainTimes);
    const double journaledByHand = Median(journaledTimes);
    const double partial = Median(partialTimes);
    std::printf("rounds: %d (variants in turn, each from the same folder state)\n", rounds);
    std::printf("2.0 -> 2.0B prepared switch, median:      %.2f ms\n", full * 1000);
    std::printf("(a) new file + flush + rename by hand:    %.2f ms\n", rename * 1000);
    std::printf("(b) plain overwrite:                      %.2f ms\n", overwrite * 1000);
    std::printf("(c) journaled sequence by hand:           %.2f ms\n", journaledByHand * 1000);
    std::printf("2.0A -> 2.0B switch (exe already right):  %.2f ms\n", partial * 1000);
    std::printf("ratio switch / (a):                       %.3f (goal <= 1.05)\n", full / rename);
    std::printf("ratio switch / (b):                       %.3f\n", full / overwrite);
    std::printf("ratio switch / (c), like with like:       %.3f\n", full / journaledByHand);
    std::printf("ratio 2.0A->2.0B / full switch:           %.3f\n", partial / full);
    std::printf("private bytes before/after: %lu / %lu KB (growth %ld KB; entries total %lu KB)\n",
                static_cast<unsigned long>(before / 1024), static_cast<unsigned long>(after / 1024),
                static_cast<long>((static_cast<long long>(after) - static_cast<long long>(before)) / 1024),
                static_cast<unsigned long>((addon.size + marker.size + exe.size) / 1024));

    DeleteFileA(game.ExePath().c_str());
    DeleteFileA(game.AddonPath().c_str());
    DeleteFileA(game.MarkerPath().c_str());
    RemoveDirectoryA(folder.c_str());
    return 0;
}
