// SwitchBench.cpp: the 2.0B switch (three entries through temporary files and atomic
// replaces) against the plainest possible write of the same bytes, alternating in one run.
// Prints both medians, their ratio, and the private bytes before and after a switch.
#include "core/AppState.h"
#include "core/GameFiles.h"
#include "core/MainView.h"
#include "core/PayloadStore.h"
#include "core/VersionCommands.h"

#include <windows.h>

#include "Median.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class SilentView : public MainView {
public:
    void ShowGamePath(const std::string&) override {}
    void ShowInfo(const std::string&) override { ++confirmations; }
    bool BrowseForFolder(const std::string&, std::string&) override { return false; }
    int confirmations = 0;
};

struct Entry {
    const void* bytes;
    DWORD size;
};

Entry Find(const char* name)
{
    const HMODULE self = GetModuleHandleA(nullptr);
    const HRSRC resource = FindResourceA(self, name, kPayloadType);
    return {LockResource(LoadResource(self, resource)), SizeofResource(self, resource)};
}

// The baseline: one create, write, flush and close per file, straight over the target.
bool WritePlain(const std::string& path, const Entry& entry)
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

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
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

std::string ReadAll(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(20, std::atoi(argv[1])) : 31;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string folder = std::string(temp) + "trobelin-bench-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder.c_str(), nullptr);

    AppState state;
    DeriveGameFiles(state, folder);
    SilentView view;
    const Entry addon = Find(kPayloadAddon), marker = Find(kPayloadMarker), exe = Find(kPayload20aExe);

    // A switch must write the right bytes before its time means anything.
    SwitchToVersion20B(state, view);
    const std::string written = ReadAll(state.GameExePath);
    if (view.confirmations != 1 || written.size() != exe.size ||
        written.compare(0, written.size(), static_cast<const char*>(exe.bytes), exe.size) != 0) {
        std::printf("switch wrote the wrong bytes\n");
        return 1;
    }

    const SIZE_T before = PrivateBytes();
    SwitchToVersion20B(state, view);
    const SIZE_T after = PrivateBytes();

    std::vector<double> switchTimes, plainTimes;
    for (int i = 0; i < rounds; ++i) {
        LARGE_INTEGER t0, t1, t2;
        QueryPerformanceCounter(&t0);
        SwitchToVersion20B(state, view);
        QueryPerformanceCounter(&t1);
        if (!WritePlain(state.AddonPath, addon) || !WritePlain(state.MarkerPath, marker) ||
            !WritePlain(state.GameExePath, exe)) {
            std::printf("baseline write failed\n");
            return 1;
        }
        QueryPerformanceCounter(&t2);
        switchTimes.push_back(Seconds(t0, t1));
        plainTimes.push_back(Seconds(t1, t2));
    }

    const double switchMedian = Median(switchTimes), plainMedian = Median(plainTimes);
    std::printf("rounds: %d (alternating)\n", rounds);
    std::printf("2.0B switch, median:        %.2f ms\n", switchMedian * 1000);
    std::printf("plain writes, median:       %.2f ms\n", plainMedian * 1000);
    std::printf("ratio switch/plain:         %.3f (goal <= 1.10)\n", switchMedian / plainMedian);
    std::printf("private bytes before/after: %lu / %lu KB (growth %ld KB; entries total %lu KB)\n",
                static_cast<unsigned long>(before / 1024), static_cast<unsigned long>(after / 1024),
                static_cast<long>((static_cast<long long>(after) - static_cast<long long>(before)) / 1024),
                static_cast<unsigned long>((addon.size + marker.size + exe.size) / 1024));

    DeleteFileA(state.GameExePath.c_str());
    DeleteFileA(state.AddonPath.c_str());
    DeleteFileA(state.MarkerPath.c_str());
    RemoveDirectoryA(folder.c_str());
    return 0;
}
