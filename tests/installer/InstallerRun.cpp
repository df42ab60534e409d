#include "InstallerRun.h"

#include "Waits.h"

#include <msi.h>
#include <msiquery.h>

#include <set>

namespace
{

const DWORD kInstallTimeoutMs = ScaledWait(60000);

BOOL CALLBACK AddIfVisible(HWND hWnd, LPARAM lp)
{
    if (::IsWindowVisible(hWnd))
        reinterpret_cast<std::set<HWND>*>(lp)->insert(hWnd);
    return TRUE;
}

std::set<HWND> VisibleWindows()
{
    std::set<HWND> windows;
    ::EnumWindows(&AddIfVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

std::wstring Describe(HWND hWnd)
{
    wchar_t title[256] = {}, cls[256] = {};
    ::GetWindowTextW(hWnd, title, 256);
    ::GetClassNameW(hWnd, cls, 256);
    return L"'" + std::wstring(title) + L"' (" + cls + L")";
}

std::wstring ImageOf(DWORD pid)
{
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return std::wstring();
    wchar_t path[MAX_PATH * 2] = {};
    DWORD size = MAX_PATH * 2;
    const BOOL ok = ::QueryFullProcessImageNameW(process, 0, path, &size);
    ::CloseHandle(process);
    return ok ? std::wstring(path, size) : std::wstring();
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring UpgradeCodeOf(const std::wstring& package)
{
    CMsiHandle database, view, record;
    if (::MsiOpenDatabaseW(package.c_str(), MSIDBOPEN_READONLY, database.Receive()) !=
            ERROR_SUCCESS ||
        ::MsiDatabaseOpenViewW(database.get(),
                               L"SELECT `Value` FROM `Property` WHERE `Property`='UpgradeCode'",
                               view.Receive()) != ERROR_SUCCESS ||
        ::MsiViewExecute(view.get(), 0) != ERROR_SUCCESS ||
        ::MsiViewFetch(view.get(), record.Receive()) != ERROR_SUCCESS)
        return std::wstring();
    wchar_t code[64] = {};
    DWORD size = 64;
    return ::MsiRecordGetStringW(record.get(), 1, code, &size) == ERROR_SUCCESS ? code
                                                                                : std::wstring();
}

} // namespace

CStartedProgram::CStartedProgram(const std::wstring& commandLine)
{
    STARTUPINFOW si{};
    si.cb = sizeof si;
    std::wstring command = commandLine;
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &si, &m_pi))
        m_pi = {};
}

CStartedProgram::~CStartedProgram()
{
    if (!m_pi.hProcess)
        return;
    if (::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT)
    {
        ::TerminateProcess(m_pi.hProcess, 99);
        ::WaitForSingleObject(m_pi.hProcess, 10000);
    }
    ::CloseHandle(m_pi.hThread);
    ::CloseHandle(m_pi.hProcess);
}

std::optional<unsigned long> CStartedProgram::WaitForExit(DWORD timeoutMs) const
{
    if (!m_pi.hProcess || ::WaitForSingleObject(m_pi.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(m_pi.hProcess, &code);
    return code;
}

InstallerRun RunInstaller(const std::wstring& commandLine)
{
    InstallerRun run;
    const std::set<HWND> before = VisibleWindows();
    const CStartedProgram program(commandLine);
    const DWORD start = ::GetTickCount();
    for (;;)
    {
        const std::optional<unsigned long> code = program.WaitForExit(10);
        if (run.window.empty())
        {
            for (HWND hWnd : VisibleWindows())
                if (!before.count(hWnd))
                {
                    run.window = Describe(hWnd);
                    break;
                }
        }
        if (code)
        {
            run.exitCode = *code;
            break;
        }
        if (::GetTickCount() - start > kInstallTimeoutMs)
            break;
    }
    return run;
}

std::wstring QuoteArgument(const std::wstring& argument)
{
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument)
    {
        if (c == L'\\')
        {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        quoted += c;
        backslashes = 0;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

unsigned long InstallFailedCode()
{
    // The settings step answers ERROR_INSTALL_FAILURE, which Windows' and
    // Wine's msiexec both pass on.
    return ERROR_INSTALL_FAILURE;
}

std::vector<std::wstring> InstalledProducts(const std::wstring& package)
{
    std::vector<std::wstring> products;
    const std::wstring upgradeCode = UpgradeCodeOf(package);
    if (upgradeCode.empty())
        return products;
    wchar_t product[39];
    for (DWORD i = 0;
         ::MsiEnumRelatedProductsW(upgradeCode.c_str(), 0, i, product) == ERROR_SUCCESS; ++i)
        products.push_back(product);
    return products;
}

struct TavikWindowSearch
{
    std::wstring image; // "": any program named tavik.exe, whose path is put here
    HWND found;
};

bool IsTavikImage(const std::wstring& image)
{
    const std::wstring name = L"\\tavik.exe";
    return image.size() > name.size() && SamePath(image.substr(image.size() - name.size()), name);
}

// The setup window, not a message box (its nick field is 1024), of the
// program search names.
BOOL CALLBACK FindTavikWindow(HWND hWnd, LPARAM lp)
{
    auto* s = reinterpret_cast<TavikWindowSearch*>(lp);
    wchar_t cls[32] = {};
    ::GetClassNameW(hWnd, cls, 32);
    if (!::IsWindowVisible(hWnd) || std::wstring(cls) != L"#32770" || !::GetDlgItem(hWnd, 1024))
        return TRUE;
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    const std::wstring image = ImageOf(pid);
    if (s->image.empty() ? !IsTavikImage(image) : !SamePath(image, s->image))
        return TRUE;
    s->image = image;
    s->found = hWnd;
    return FALSE;
}

HWND WaitForTavikWindow(const std::wstring& folder, DWORD timeoutMs)
{
    TavikWindowSearch search{folder + L"\\tavik.exe", nullptr};
    const DWORD start = ::GetTickCount();
    do
    {
        ::EnumWindows(&FindTavikWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        ::Sleep(50);
    } while (::GetTickCount() - start < timeoutMs);
    return nullptr;
}

HWND WaitForAnyTavikWindow(DWORD timeoutMs, std::wstring& image)
{
    TavikWindowSearch search{std::wstring(), nullptr};
    const DWORD start = ::GetTickCount();
    do
    {
        ::EnumWindows(&FindTavikWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found)
        {
            image = search.image;
            return search.found;
        }
        ::Sleep(50);
    } while (::GetTickCount() - start < timeoutMs);
    return nullptr;
}

bool CloseTavikWindow(HWND window)
{
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process)
        return false;
    ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    const bool ended = ::WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}
