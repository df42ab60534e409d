// Runs a console program to its end with its output caught, for tests.
#pragma once

#include <string>

struct ConsoleRun
{
    unsigned long exitCode = 0xFFFFFFFF; // that value also when it did not start or end
    bool timedOut = false;               // still running after a minute: it was ended
    std::string out;                     // standard output, bytes
    std::string err;                     // standard error, bytes
    size_t peakMemory = 0;               // its largest working set; 0: not known
};

// commandLine: the arguments after the program's name, quoted as needed.
ConsoleRun RunConsole(const std::wstring& exe, const std::wstring& commandLine,
                      const std::wstring& workDir);
// command: the whole command line the program gets, its own name included,
// exactly as given (the program's name in it need not be exe's).
ConsoleRun RunConsoleLine(const std::wstring& exe, std::wstring command,
                          const std::wstring& workDir);

// A program of this build, by its file name: the tests live one folder below.
std::wstring BuiltProgram(const wchar_t* name);
inline std::wstring TavikCliPath()
{
    return BuiltProgram(L"tavikcli.exe");
}
