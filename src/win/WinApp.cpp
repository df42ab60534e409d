/*
 * Keeps the pointer to the current application object, and derives the program's name and help
 * file from the executable's path.
 */
#include "win/WinApp.h"

#include "text/Utf8.h"

namespace win
{

namespace
{
std::wstring ModulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result that fills the buffer means a cut path, so the buffer doubles, 260 to 520 and
        // on, until it fits.
        if (n < path.size())
        {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}
} // namespace

std::string ApplicationName()
{
    std::wstring path = ModulePath();
    const size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        path.erase(0, slash + 1);
    const size_t dot = path.rfind(L'.');
    if (dot != std::wstring::npos)
        path.erase(dot);
    return text::WideToUtf8(path);
}

CWinApp* CWinApp::s_pApp = nullptr;

CWinApp::CWinApp()
{
    s_pApp = this;
}

CWinApp::~CWinApp()
{
    // A later object may have taken the pointer over; then it stays.
    if (s_pApp == this)
        s_pApp = nullptr;
}

void CWinApp::OnHelp(HWND from, DWORD context)
{
    std::wstring helpFile = ModulePath();
    const size_t dot = helpFile.rfind(L'.');
    // A dot with a slash after it belongs to a folder, as in C:\a.b\tool, and must not be cut at.
    if (dot != std::wstring::npos && helpFile.find_first_of(L"\\/", dot) == std::wstring::npos)
        helpFile.erase(dot);
    helpFile += L".HLP";
    if (::GetFileAttributesW(helpFile.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    ::WinHelpW(from, helpFile.c_str(), HELP_CONTEXT, context);
}

} // namespace win
