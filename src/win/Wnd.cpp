#include "win/Wnd.h"

#include "text/Utf8.h"
#include "win/WinApp.h"
#include "win/ErrorReport.h"

#include <comdef.h>

#include <exception>
#include <unordered_map>

namespace win
{
namespace
{
// The windows this thread has subclassed, each with its object. Asked on
// every message such a window gets, so kept here rather than in the window's
// property list, which is a call to the window manager each time. A window's
// messages come to the thread that made it, which is the one that
// subclasses it.
std::unordered_map<HWND, CWnd*>& SubclassedWindows()
{
    thread_local std::unordered_map<HWND, CWnd*> windows;
    return windows;
}
} // namespace

HWND GetSafeOwner(HWND parent)
{
    HWND start = parent ? parent : ::GetActiveWindow();
    // A box raised while the window is not active (a picker closing, the
    // user in another program) still belongs to the form, not the desktop.
    if (!start && CWinApp::Current() && CWinApp::Current()->m_pMainWnd)
        start = CWinApp::Current()->m_pMainWnd->m_hWnd;
    return start ? ::GetAncestor(start, GA_ROOT) : nullptr;
}

std::string GetWindowTextUtf8(HWND hWnd)
{
    // A form's texts are short: one call reads them whole. Only a text that
    // fills the buffer is asked for its length.
    wchar_t shortText[256];
    const int read = ::GetWindowTextW(hWnd, shortText, 256);
    if (read < 255)
        return text::WideToUtf8(
            std::wstring_view(shortText, read > 0 ? static_cast<size_t>(read) : 0));
    std::wstring buffer(static_cast<size_t>(::GetWindowTextLengthW(hWnd)) + 1, L'\0');
    const int length = ::GetWindowTextW(hWnd, buffer.data(), static_cast<int>(buffer.size()));
    buffer.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text::WideToUtf8(buffer);
}

void SetWindowTextUtf8(HWND hWnd, std::string_view text)
{
    ::SetWindowTextW(hWnd, text::Utf8ToWide(text).c_str());
}

CWnd::~CWnd()
{
    UnsubclassWindow();
}

void CWnd::SetWindowText(std::string_view text) const
{
    SetWindowTextUtf8(m_hWnd, text);
}

RECT CWnd::GetWindowRect() const
{
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    return rc;
}

bool CWnd::SubclassWindow(HWND hWnd)
{
    if (m_pfnSuper || !hWnd || !SubclassedWindows().emplace(hWnd, this).second)
        return false;
    m_hWnd = hWnd;
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::SubclassProc)));
    if (!m_pfnSuper) // not a window of this process
    {
        SubclassedWindows().erase(hWnd);
        m_hWnd = nullptr;
        return false;
    }
    return true;
}

void CWnd::UnsubclassWindow()
{
    if (!m_pfnSuper)
        return;
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    SubclassedWindows().erase(m_hWnd);
    m_pfnSuper = nullptr;
    m_hWnd = nullptr;
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    return ::CallWindowProcW(m_pfnSuper, m_hWnd, msg, wp, lp);
}

LRESULT CALLBACK CWnd::SubclassProc(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp)
{
    const auto found = SubclassedWindows().find(hWnd);
    if (found == SubclassedWindows().end())
        return ::DefWindowProcW(hWnd, msg, wp, lp);
    CWnd* self = found->second;
    if (msg == WM_NCDESTROY)
    {
        const WNDPROC super = self->m_pfnSuper;
        self->UnsubclassWindow();
        return ::CallWindowProcW(super, hWnd, msg, wp, lp);
    }
    // Exceptions must not unwind through the system's code.
    try
    {
        return self->WindowProc(msg, wp, lp);
    }
    catch (const _com_error& e)
    {
        ReportError(hWnd, e);
    }
    catch (const std::exception& e)
    {
        ReportError(hWnd, e);
    }
    return 0;
}

} // namespace win
