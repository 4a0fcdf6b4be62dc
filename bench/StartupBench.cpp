// StartupBench.cpp: from process creation to the main window shown, painted and waiting
// for input, for Trobelin.exe against a minimal window program, alternating in one run.
// Also the peak working set of each, and both start-ups again at 144 DPI (150 %), where the
// program scales its pictures. Runs inside a Wine virtual desktop (scripts/in-desktop).
#include <windows.h>
#include <psapi.h>

#include "Median.h"
#include "tests/e2e/ScreenDpi.h"
#include "tests/support/TopLevelWindows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Measure {
    double seconds = 0;
    SIZE_T peakWorkingSet = 0;
    bool isOk = false;
};

Measure StartOnce(const std::string& program, const std::string& folder, const char* className)
{
    Measure measure;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string commandLine = "\"" + program + "\"";
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process))
        return measure;
    HWND found = nullptr;
    for (int i = 0; i < 20000 && !found; ++i) {
        found = FindVisibleTopLevel(process.dwProcessId, className);
        if (!found)
            Sleep(1);
    }
    // Idle means the first paint is done and the program waits for input.
    WaitForInputIdle(process.hProcess, 10000);
    QueryPerformanceCounter(&end);
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters);
    measure.seconds = double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
    measure.peakWorkingSet = counters.PeakWorkingSetSize;
    measure.isOk = found != nullptr;
    if (found)
        PostMessageA(found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return measure;
}

int Finish(int code)
{
    std::fflush(stdout);
    if (const char* exitFile = std::getenv("TROBELIN_EXIT_FILE"))
        if (FILE* file = std::fopen(exitFile, "w")) {
            std::fprintf(file, "%d\n", code);
            std::fclose(file);
        }
    return code;
}

}  // namespace

int main(int argc, char** argv)
{
    // scripts/in-desktop waits for this sign that the desktop's launcher started the bench.
    if (const char* startFile = std::getenv("TROBELIN_START_FILE")) {
        if (FILE* file = std::fopen(startFile, "w"))
            std::fclose(file);
    }
    const int rounds = argc > 1 ? std::max(20, std::atoi(argv[1])) : 25;
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string folder = self;
    folder.resize(folder.find_last_of('\\') + 1);
    const std::string trobelin = folder + "..\\Trobelin.exe";
    const std::string minimal = folder + "minimal_window.exe";
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string work = std::string(temp) + "trobelin-startup-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(work.c_str(), nullptr);  // no aok.ini there: a first start

    std::vector<double> trobelinTimes, minimalTimes, trobelinTimes144, minimalTimes144;
    std::vector<SIZE_T> trobelinPeaks, minimalPeaks;
    // One round: the program, then the minimal window, each started afresh.
    auto measureRound = [&](std::vector<double>& trobelinRound, std::vector<double>& minimalRound,
                            std::vector<SIZE_T>* trobelinPeak, std::vector<SIZE_T>* minimalPeak) {
        const Measure a = StartOnce(trobelin, work, "TrobelinMainWindow");
        const Measure b = StartOnce(minimal, work, "MinimalWindow");
        if (!a.isOk || !b.isOk)
            return false;
        trobelinRound.push_back(a.seconds);
        minimalRound.push_back(b.seconds);
        if (trobelinPeak) {
            trobelinPeak->push_back(a.peakWorkingSet);
            minimalPeak->push_back(b.peakWorkingSet);
        }
        return true;
    };
    StartOnce(trobelin, work, "TrobelinMainWindow");  // warm the file cache for both
    StartOnce(minimal, work, "MinimalWindow");
    for (int i = 0; i < rounds; ++i) {
        if (!measureRound(trobelinTimes, minimalTimes, &trobelinPeaks, &minimalPeaks)) {
            std::printf("a window did not appear (round %d)\n", i);
            return Finish(1);
        }
    }
    {
        // Every program started meanwhile sees 144 DPI; the value before comes back after.
        const ScreenDpi dpi144(144);
        if (!dpi144.Set(144)) {
            std::printf("cannot set the screen DPI to 144\n");
            return Finish(1);
        }
        for (int i = 0; i < rounds; ++i) {
            if (!measureRound(trobelinTimes144, minimalTimes144, nullptr, nullptr)) {
                std::printf("a window did not appear at 144 DPI (round %d)\n", i);
                return Finish(1);
            }
        }
    }
    RemoveDirectoryA(work.c_str());
    const double t = Median(trobelinTimes), m = Median(minimalTimes);
    const double t144 = Median(trobelinTimes144), m144 = Median(minimalTimes144);
    std::printf("rounds: %d (alternating)\n", rounds);
    std::printf("start-up to first paint, Trobelin:  %.1f ms\n", t * 1000);
    std::printf("start-up to first paint, minimal:   %.1f ms\n", m * 1000);
    std::printf("ratio:                              %.3f (goal <= 1.25)\n", t / m);
    std::printf("peak working set, Trobelin/minimal: %lu / %lu KB (ratio %.2f)\n",
                static_cast<unsigned long>(Median(trobelinPeaks) / 1024),
                static_cast<unsigned long>(Median(minimalPeaks) / 1024),
                double(Median(trobelinPeaks)) / double(Median(minimalPeaks)));
    std::printf("at 144 DPI, Trobelin:               %.1f ms\n", t144 * 1000);
    std::printf("at 144 DPI, minimal:                %.1f ms\n", m144 * 1000);
    std::printf("ratio at 144 DPI:                   %.3f (Trobelin at 144 against at 96: %.3f)\n", t144 / m144,
                t144 / t);
    return Finish(0);
}
