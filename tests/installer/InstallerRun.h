// Runs the example installers as a deployment tool runs them: from a Windows
// process, so that the whole exit code is seen (a Linux shell sees only the
// low byte of Wine's), and watching the screen while they run.
#pragma once

#include "../common/Wine.h"

#include <windows.h>
#include <msi.h>

#include <optional>
#include <string>
#include <vector>

// Why an installer test cannot start: the test command builds the example
// installers first, so a run without them has checked nothing and fails.
inline constexpr char kInstallersNotBuilt[] =
    "no installers in the build: run scripts/installers --tests first";

// A handle of the Windows Installer API, closed with its owner.
class CMsiHandle
{
public:
    CMsiHandle() = default;
    ~CMsiHandle()
    {
        if (m_handle)
            ::MsiCloseHandle(m_handle);
    }
    CMsiHandle(const CMsiHandle&) = delete;
    CMsiHandle& operator=(const CMsiHandle&) = delete;
    MSIHANDLE* Receive() { return &m_handle; }
    MSIHANDLE get() const { return m_handle; }

private:
    MSIHANDLE m_handle = 0;
};

struct InstallerRun
{
    unsigned long exitCode = 0xFFFFFFFF; // that value also when it did not start or end
    std::wstring window; // title and class of a window that appeared while it ran, or ""
};

// A program started with a command line (the program, then its arguments),
// ended by the destructor if it is still running.
class CStartedProgram
{
public:
    explicit CStartedProgram(const std::wstring& commandLine);
    ~CStartedProgram();
    CStartedProgram(const CStartedProgram&) = delete;
    CStartedProgram& operator=(const CStartedProgram&) = delete;

    DWORD Id() const { return m_pi.dwProcessId; }
    // The exit code, or nothing when it is still running after timeoutMs.
    std::optional<unsigned long> WaitForExit(DWORD timeoutMs) const;

private:
    PROCESS_INFORMATION m_pi{};
};

// Runs commandLine to its end, noting the first window that appears meanwhile.
InstallerRun RunInstaller(const std::wstring& commandLine);

// Quotes one argument for a program that parses its command line with the C
// run-time's rules (backslashes before a quote doubled).
std::wstring QuoteArgument(const std::wstring& argument);


// msiexec's exit code for an installation that failed and was rolled back.
unsigned long InstallFailedCode();

// The packages installed on this machine that share the UpgradeCode of the
// package at path (the one the tests install, of this or an earlier build).
std::vector<std::wstring> InstalledProducts(const std::wstring& package);

// The visible main window of a tavik.exe started from folder\tavik.exe, by
// any process; null when none shows within timeoutMs.
HWND WaitForTavikWindow(const std::wstring& folder, DWORD timeoutMs);

// The same for a tavik.exe in any folder; image receives its full path.
HWND WaitForAnyTavikWindow(DWORD timeoutMs, std::wstring& image);

// Leaves the window as Escape does, and waits for its program to end; false
// when it does not.
bool CloseTavikWindow(HWND window);
