/*
 * Runs a program with its standard output and error directed into two temporary files, waits for
 * its end within a limit, then reads both files back into a ConsoleRun. RunConsole only puts the
 * quoted program path before the arguments; RunConsoleLine does the work. The file names differ by
 * process id alone, so runs within one test process must follow one another. BuiltProgram finds
 * the programs from the place of the test executable.
 */
#include "ConsoleRun.h"

#include "Waits.h"
#include "file/WholeFile.h"

#include <windows.h>
#include <psapi.h>

#include <cstdlib>

namespace
{

// A file for one stream, which the child inherits.
HANDLE Capture(const std::wstring& path)
{
    // TRUE makes the handle inheritable; without it the child could not write to the file.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
}

// A minute, scaled (Waits.h).
DWORD ConsoleWaitMs()
{
    return ScaledWait(60000);
}

} // namespace

ConsoleRun RunConsole(const std::wstring& exe, const std::wstring& commandLine,
                      const std::wstring& workDir)
{
    return RunConsoleLine(exe, L"\"" + exe + L"\" " + commandLine, workDir);
}

ConsoleRun RunConsoleLine(const std::wstring& exe, std::wstring command,
                          const std::wstring& workDir)
{
    ConsoleRun run;
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring tag =
        std::wstring(temp) + L"tavik-console-" + std::to_wstring(::GetCurrentProcessId());
    const std::wstring outPath = tag + L".out", errPath = tag + L".err";
    HANDLE out = Capture(outPath), err = Capture(errPath);

    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    // Wine now and then fails a start that the same call makes the next
    // moment: a second and third try, and the reason kept where none starts.
    BOOL started = FALSE;
    DWORD startError = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 3 && !started; ++attempt)
    {
        if (attempt)
            ::Sleep(200);
        // CreateProcessW may write into the command line, hence the parameter taken by value and
        // data() instead of c_str().
        started = ::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE,
                                   CREATE_NO_WINDOW, nullptr, workDir.c_str(), &si, &pi);
        if (!started)
            startError = ::GetLastError();
    }
    if (started)
    {
        // The exit code counts only once the process has ended; before that Windows reports
        // STILL_ACTIVE.
        if (::WaitForSingleObject(pi.hProcess, ConsoleWaitMs()) == WAIT_OBJECT_0)
            ::GetExitCodeProcess(pi.hProcess, &run.exitCode);
        else
        {
            // Hung: ended here, so that it holds no file of the next test.
            run.timedOut = true;
            ::TerminateProcess(pi.hProcess, 99);
            ::WaitForSingleObject(pi.hProcess, 10000);
        }
        // The counters can still be read after the process has ended, but only while its handle is
        // open.
        PROCESS_MEMORY_COUNTERS counters{};
        if (::K32GetProcessMemoryInfo(pi.hProcess, &counters, sizeof counters))
            run.peakMemory = counters.PeakWorkingSetSize;
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
    }
    ::CloseHandle(out);
    ::CloseHandle(err);
    // Both handles are closed by now. They were opened without FILE_SHARE_DELETE, so the deletes
    // below would fail with them open.
    file::ReadWholeFile(outPath, run.out);
    file::ReadWholeFile(errPath, run.err);
    if (!started)
        run.err += "(the program could not be started: system error " +
                   std::to_string(startError) + ")\n";
    ::DeleteFileW(outPath.c_str());
    ::DeleteFileW(errPath.c_str());
    return run;
}

std::wstring BuiltProgram(const wchar_t* name)
{
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    path.erase(path.find_last_of(L'\\'));     // tests
    path.erase(path.find_last_of(L'\\') + 1); // the build folder
    return path + name;
}
