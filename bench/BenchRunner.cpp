// Times tavik against the baseline dialog, interleaved: from the click on Next
// to the end of the process, and the process's peak memory over the whole run.
// Usage: bench_runner TAVIK.EXE BASELINE.EXE [ROUNDS] [FOLDERS] [BIG_FOLDERS]
#include "../tests/common/LargeSettings.h"
#include "../tests/common/TempFolder.h"
#include "../tests/ui/Driver.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

struct Run
{
    double startMs = 0; // launch to window
    double nextMs = 0;  // click on Next to the end of the process
    double peakMb = 0;  // peak working set
    double readyMb = 0; // peak working set when the window is ready
    bool ok = false;
};

double Now()
{
    static LARGE_INTEGER frequency = []
    {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

const char kSetup[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<tavik><Interface>"
                      "<Caption>Setup</Caption><Next>Next</Next></Interface><PreSettings>"
                      "<DefDownloads>C:\\downloads\\</DefDownloads></PreSettings></tavik>\r\n";

Run RunOnce(const std::wstring& exe, const std::wstring& folder, const std::string& settings)
{
    Run run;
    ::CreateDirectoryW(folder.c_str(), nullptr);
    if (!WriteWholeFile(folder + L"\\Zorvan.xml", settings) ||
        !WriteWholeFile(folder + L"\\tavik.xml", kSetup))
        return run;
    const double launched = Now();
    driver::CProcess process(exe, folder);
    if (!process.Started())
        return run;
    HWND dialog = process.WaitForDialog(1024, 600000);
    if (!dialog)
        return run;
    run.startMs = Now() - launched;
    driver::SetItemText(dialog, 1000, L"Bench");
    driver::SetItemText(dialog, 1024, L"10.1.2.3");

    HANDLE handle = ::OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, process.Id());
    PROCESS_MEMORY_COUNTERS ready{};
    ready.cb = sizeof ready;
    ::GetProcessMemoryInfo(handle, &ready, sizeof ready);
    run.readyMb = static_cast<double>(ready.PeakWorkingSetSize) / (1024.0 * 1024.0);
    const double clicked = Now();
    driver::Click(dialog, IDOK);
    // The system forgets a process's peak when it ends: read it until then.
    SIZE_T peak = 0;
    while (::WaitForSingleObject(handle, 1) == WAIT_TIMEOUT)
    {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        if (::GetProcessMemoryInfo(handle, &counters, sizeof counters))
            peak = std::max(peak, counters.PeakWorkingSetSize);
    }
    run.nextMs = Now() - clicked;
    ::CloseHandle(handle);
    run.peakMb = static_cast<double>(peak) / (1024.0 * 1024.0);
    const auto code = process.WaitForExit(1000);
    run.ok = code && *code == 0 && peak > 0;
    return run;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::wstring TempFolder(const wchar_t* tag)
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"tavik-bench-" + tag + L"-" +
           std::to_wstring(::GetCurrentProcessId());
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
    {
        std::fprintf(
            stderr,
            "usage: bench_runner TAVIK.EXE BASELINE.EXE [ROUNDS] [FOLDERS] [BIG_FOLDERS]\n");
        return 2;
    }
    const std::wstring tavik = argv[1], baseline = argv[2];
    const int rounds = argc > 3 ? _wtoi(argv[3]) : 15;
    const int folders = argc > 4 ? _wtoi(argv[4]) : 20000;
    const int bigFolders = argc > 5 ? _wtoi(argv[5]) : 500000;

    const std::string settings = MakeLargeSettings(folders);
    std::printf("settings file: %d shared folders, %.2f MB; %d interleaved pairs\n", folders,
                settings.size() / (1024.0 * 1024.0), rounds);
    std::vector<double> startRatio, nextRatio, peakRatio;
    std::vector<double> tavikNext, baseNext, tavikPeak, basePeak, tavikReady, baseReady;
    int failures = 0;
    for (int i = 0; i < rounds; ++i)
    {
        // Alternate which goes first, so that neither always meets a warm cache.
        const bool tavikFirst = i % 2 == 0;
        Run a, b;
        const std::wstring folder = TempFolder(std::to_wstring(i).c_str());
        if (tavikFirst)
        {
            a = RunOnce(tavik, folder + L"-t", settings);
            b = RunOnce(baseline, folder + L"-b", settings);
        }
        else
        {
            b = RunOnce(baseline, folder + L"-b", settings);
            a = RunOnce(tavik, folder + L"-t", settings);
        }
        if (!a.ok || !b.ok)
        {
            ++failures;
            continue;
        }
        startRatio.push_back(a.startMs / b.startMs);
        nextRatio.push_back(a.nextMs / b.nextMs);
        peakRatio.push_back(a.peakMb / b.peakMb);
        tavikNext.push_back(a.nextMs);
        baseNext.push_back(b.nextMs);
        tavikPeak.push_back(a.peakMb);
        tavikReady.push_back(a.readyMb);
        baseReady.push_back(b.readyMb);
        basePeak.push_back(b.peakMb);
    }
    std::printf("runs that failed: %d\n", failures);
    std::printf("Next->exit: tavik %.0f ms, baseline %.0f ms (medians)\n", Median(tavikNext),
                Median(baseNext));
    std::printf("peak memory: tavik %.1f MB, baseline %.1f MB (medians)\n", Median(tavikPeak),
                Median(basePeak));
    std::printf("peak memory before Next: tavik %.1f MB, baseline %.1f MB (medians)\n",
                Median(tavikReady), Median(baseReady));
    const double next = Median(nextRatio), peak = Median(peakRatio);
    std::printf("ratio start-up  %.2f\n", Median(startRatio));
    std::printf("ratio Next->exit %.2f (target <= 1.20: %s)\n", next,
                next <= 1.2 ? "met" : "MISSED");
    std::printf("ratio peak memory %.2f (target <= 1.05: %s)\n", peak,
                peak <= 1.05 ? "met" : "MISSED");

    if (bigFolders > 0)
    {
        const std::string big = MakeLargeSettings(bigFolders);
        std::printf("large file: %d shared folders, %.1f MB\n", bigFolders,
                    big.size() / (1024.0 * 1024.0));
        const Run t = RunOnce(tavik, TempFolder(L"big") + L"-t", big);
        const Run b = RunOnce(baseline, TempFolder(L"big") + L"-b", big);
        std::printf("  tavik:    %s, start-up %.0f ms, Next->exit %.0f ms, peak %.1f MB\n",
                    t.ok ? "committed" : "FAILED", t.startMs, t.nextMs, t.peakMb);
        std::printf("  baseline: %s, start-up %.0f ms, Next->exit %.0f ms, peak %.1f MB\n",
                    b.ok ? "committed" : "FAILED", b.startMs, b.nextMs, b.peakMb);
    }
    return 0;
}
