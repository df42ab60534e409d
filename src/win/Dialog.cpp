#include "win/Dialog.h"

#include "win/ErrorReport.h"
#include "win/WinApp.h"

#include <comdef.h>

#include <exception>

namespace win
{
namespace
{
// The help context of a dialog template, as help authoring tools number them.
constexpr DWORD kHelpBaseResource = 0x20000;
} // namespace

CDialog::CDialog(UINT templateId, HWND parent) : m_nIDTemplate(templateId), m_hWndParent(parent) {}

INT_PTR CDialog::DoModal()
{
    HWND owner = GetSafeOwner(m_hWndParent);
    return ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(m_nIDTemplate), owner,
                             &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

void CDialog::UpdateData(DataDirection direction)
{
    CDataExchange dx(m_hWnd, direction);
    DoDataExchange(dx);
}

void CDialog::EndDialog(INT_PTR result)
{
    ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(DataDirection::ToControls);
    return TRUE;
}

bool CDialog::OnMessage(UINT, WPARAM, LPARAM, INT_PTR&)
{
    return false;
}

void CDialog::OnOK()
{
    UpdateData(DataDirection::FromControls);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnHelp()
{
    // Shift, Ctrl or Alt with F1 is not a request for help.
    if (::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0)
        return;
    if (CWinApp* app = CWinApp::Current())
        app->OnHelp(m_hWnd, kHelpBaseResource + m_nIDTemplate);
}

// A dialog without a position of its own is centred over its owner, or on
// the screen when it has none, once its start-up has run.
void CDialog::CenterIfNotPlaced(const RECT& before)
{
    const LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
    if (style & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN))
        return;
    RECT rc = GetWindowRect();
    if (!::EqualRect(&rc, &before))
        return; // the start-up placed it itself

    RECT area{};
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner))
    {
        ::GetWindowRect(owner, &area);
    }
    else
    {
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &mi);
        area = mi.rcWork;
    }
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CDialog::Dispatch(UINT msg, WPARAM wp, LPARAM lp)
{
    INT_PTR result = FALSE;
    if (OnMessage(msg, wp, lp, result))
        return result;
    switch (msg)
    {
    case WM_INITDIALOG:
    {
        const RECT before = GetWindowRect();
        result = OnInitDialog();
        CenterIfNotPlaced(before);
        return result;
    }
    case WM_COMMAND:
        if (IsCommand(wp, IDOK, BN_CLICKED))
            OnOK();
        else if (IsCommand(wp, IDCANCEL, BN_CLICKED))
            OnCancel();
        else
            return FALSE;
        return TRUE;
    case WM_HELP:
        OnHelp();
        return TRUE;
    case WM_DPICHANGED:
        // Moved to a monitor of another DPI: the window takes the size and
        // place the system suggests for it. The dialog manager's own scaling
        // of the controls still runs, as the default processing.
        if (const auto* suggested = reinterpret_cast<const RECT*>(lp))
            ::SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top,
                           suggested->right - suggested->left, suggested->bottom - suggested->top,
                           SWP_NOZORDER | SWP_NOACTIVATE);
        return FALSE;
    }
    return FALSE;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp)
{
    CDialog* self;
    if (msg == WM_INITDIALOG)
    {
        self = reinterpret_cast<CDialog*>(lp);
        self->m_hWnd = hWnd;
        ::SetWindowLongPtrW(hWnd, DWLP_USER, lp);
    }
    else
    {
        self = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
    }
    if (!self)
        return FALSE;

    if (msg == WM_NCDESTROY)
    {
        ::SetWindowLongPtrW(hWnd, DWLP_USER, 0);
        self->m_hWnd = nullptr;
        return FALSE;
    }
    // Exceptions stop here: they must not unwind through the dialog manager.
    bool failed = false;
    try
    {
        return self->Dispatch(msg, wp, lp);
    }
    catch (const _com_error& e)
    {
        ReportError(hWnd, e);
        failed = true;
    }
    catch (const std::exception& e)
    {
        ReportError(hWnd, e);
        failed = true;
    }
    // A dialog whose start-up failed is not fit for input.
    if (failed && msg == WM_INITDIALOG)
        ::EndDialog(hWnd, -1);
    return FALSE;
}

} // namespace win
