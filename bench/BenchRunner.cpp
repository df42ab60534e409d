// Times tavik against the baseline dialog, interleaved: from the click on Next
// to the end of the process, and the process's peak memory over the whole run.
// Usage: see wmain.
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
    // The process's processor time, launch to window: less hit by others' load.
    // (Wine counts another process's time in 10 ms steps, and often not the last
    // ones of a process that ended: too coarse for Next -> exit.)
    double startCpuMs = 0;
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

// User and kernel time the process has had; 0 where the system does not say.
double ProcessorMs(HANDLE process)
{
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user))
        return 0;
    const auto ms = [](const FILETIME& t)
    { return static_cast<double>((ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4; };
    return ms(kernel) + ms(user);
}

const char kSetup[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<tavik><Interface>"
                      "<Caption>Setup</Caption><Next>Next</Next></Interface><PreSettings>"
                      "<DefDownloads>C:\\downloads\\</DefDownloads></PreSettings></tavik>\r\n";

// The nick and the address typed, until the window shows them.
bool TypeInputs(HWND dialog)
{
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        driver::SetItemText(dialog, 1000, L"Bench");
        driver::SetItemText(dialog, 1024, L"10.1.2.3");
        if (driver::ItemText(dialog, 1000) == L"Bench" &&
            driver::ItemText(dialog, 1024) == L"10.1.2.3")
            return true;
        ::Sleep(100);
    }
    return false;
}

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
    HANDLE handle = ::OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, process.Id());
    // A window that has only just been shown after a long start-up may not
    // yet be taking messages, and the system then counts it as hung: texts
    // sent to it are dropped. Type only once it waits for input, and see
    // that the texts took.
    ::WaitForInputIdle(handle, 10000);
    if (!TypeInputs(dialog))
    {
        ::CloseHandle(handle);
        return run; // a failed round; the process is ended with its owner
    }

    PROCESS_MEMORY_COUNTERS ready{};
    ready.cb = sizeof ready;
    ::GetProcessMemoryInfo(handle, &ready, sizeof ready);
    run.readyMb = static_cast<double>(ready.PeakWorkingSetSize) / (1024.0 * 1024.0);
    run.startCpuMs = ProcessorMs(handle);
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
    // Gone before the next run: the system may give a later runner this one's
    // process id, and with it this folder's name.
    ::DeleteFileW((folder + L"\\Zorvan.xml").c_str());
    ::DeleteFileW((folder + L"\\tavik.xml").c_str());
    ::RemoveDirectoryW(folder.c_str());
    return run;
}

// The value at fraction q of the sorted values (0.5: the median).
double Quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(at);
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - static_cast<double>(below)) * (values[above] - values[below]);
}

double Median(const std::vector<double>& values)
{
    return Quantile(values, 0.5);
}

struct Ratios
{
    std::vector<double> start, next, peak, startCpu;
    std::vector<double> startMs, nextMs, peakMb, readyMb, startCpuMs;
};

void PrintRatio(const char* what, const std::vector<double>& ratios)
{
    std::printf("  ratio %-11s median %.3f  quartiles %.3f-%.3f  range %.3f-%.3f  (%s)\n", what,
                Median(ratios), Quantile(ratios, 0.25), Quantile(ratios, 0.75), Quantile(ratios, 0),
                Quantile(ratios, 1), Median(ratios) <= 1.05 ? "<= 1.05" : "ABOVE 1.05");
}

std::wstring TempFolder(const wchar_t* tag)
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"tavik-bench-" + tag + L"-" +
           std::to_wstring(::GetCurrentProcessId());
}

} // namespace

// Usage: bench_runner [--rounds N] [--big-rounds N] [--sizes A,B,C] BASELINE.EXE PROGRAM.EXE...
// Each round runs the baseline and every program once, in an order that turns
// round by round; a program's ratios are taken against the baseline of the
// same round. Sizes of 100,000 folders and more get --big-rounds rounds.
int wmain(int argc, wchar_t** argv)
{
    int rounds = 25, bigRounds = 3;
    std::vector<int> sizes = {10, 20000, 530000};
    std::vector<std::wstring> programs;
    for (int i = 1; i < argc; ++i)
    {
        const std::wstring arg = argv[i];
        if (arg == L"--rounds" && i + 1 < argc)
            rounds = _wtoi(argv[++i]);
        else if (arg == L"--big-rounds" && i + 1 < argc)
            bigRounds = _wtoi(argv[++i]);
        else if (arg == L"--sizes" && i + 1 < argc)
        {
            sizes.clear();
            for (const wchar_t* p = argv[++i]; *p;)
            {
                sizes.push_back(_wtoi(p));
                while (*p && *p != L',')
                    ++p;
                if (*p)
                    ++p;
            }
        }
        else
            programs.push_back(arg);
    }
    if (programs.size() < 2)
    {
        std::fprintf(stderr, "usage: bench_runner [--rounds N] [--big-rounds N] [--sizes A,B,C] "
                             "BASELINE.EXE PROGRAM.EXE...\n");
        return 2;
    }

    for (const int folders : sizes)
    {
        const int count = folders >= 100000 ? bigRounds : rounds;
        const std::string settings = MakeLargeSettings(folders);
        std::printf("\nsettings file: %d shared folders, %.2f MB; %d interleaved rounds\n", folders,
                    settings.size() / (1024.0 * 1024.0), count);
        std::vector<Ratios> results(programs.size());
        int failures = 0;
        for (int round = 0; round < count; ++round)
        {
            std::vector<Run> runs(programs.size());
            bool ok = true;
            for (size_t k = 0; k < programs.size(); ++k)
            {
                // Turn the order, so that none always meets a warm or a cold cache.
                const size_t which = (k + static_cast<size_t>(round)) % programs.size();
                const std::wstring folder =
                    TempFolder((std::to_wstring(round) + L"-" + std::to_wstring(which)).c_str());
                runs[which] = RunOnce(programs[which], folder, settings);
                ok = ok && runs[which].ok;
            }
            if (!ok)
            {
                ++failures;
                continue;
            }
            const Run& base = runs[0];
            for (size_t k = 0; k < programs.size(); ++k)
            {
                Ratios& r = results[k];
                r.start.push_back(runs[k].startMs / base.startMs);
                r.next.push_back(runs[k].nextMs / base.nextMs);
                r.peak.push_back(runs[k].peakMb / base.peakMb);
                if (base.startCpuMs > 0)
                    r.startCpu.push_back(runs[k].startCpuMs / base.startCpuMs);
                r.startCpuMs.push_back(runs[k].startCpuMs);
                r.startMs.push_back(runs[k].startMs);
                r.nextMs.push_back(runs[k].nextMs);
                r.peakMb.push_back(runs[k].peakMb);
                r.readyMb.push_back(runs[k].readyMb);
            }
        }
        std::printf("rounds that failed: %d\n", failures);
        for (size_t k = 0; k < programs.size(); ++k)
        {
            const Ratios& r = results[k];
            std::printf("%s %ls\n", k == 0 ? "baseline" : "program", programs[k].c_str());
            std::printf(
                "  start-up %.0f ms, Next->exit %.1f ms (quartiles %.1f-%.1f), peak %.1f MB "
                "(%.1f MB before Next) (medians)\n",
                Median(r.startMs), Median(r.nextMs), Quantile(r.nextMs, 0.25),
                Quantile(r.nextMs, 0.75), Median(r.peakMb), Median(r.readyMb));
            std::printf("  processor time to the window: %.0f ms (median)\n", Median(r.startCpuMs));
            if (k == 0)
                continue;
            PrintRatio("Next->exit", r.next);
            if (!r.startCpu.empty())
                PrintRatio("start cpu", r.startCpu);
            PrintRatio("start-up", r.start);
            PrintRatio("peak memory", r.peak);
        }
        std::fflush(stdout);
    }
    return 0;
}
