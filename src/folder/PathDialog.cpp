#include "folder/PathDialog.h"

#include "text/Utf8.h"
#include "win/ErrorReport.h"
#include "win/MessageBox.h"

#include <wrl/client.h>

#include <exception>
#include <memory>

namespace
{

// The picker's own controls, and the path box we add.
constexpr int kTreeId = 14145;
constexpr int kStatusId = 14147;
constexpr int kPathBoxId = 14148;

// The box sits in the band above the tree, where the status line was.
constexpr int kBoxHeight = 23;
constexpr int kBoxGap = 4;

// The folder checks ask and warn with the application's message boxes,
// owned by the picker so that they stay in front of it.
class CMessageBoxPrompt : public CFolderPrompt
{
public:
    explicit CMessageBoxPrompt(HWND owner) : m_hOwner(owner) {}
    bool AskYesNo(const std::string& text) override
    {
        return win::AppMessageBox(m_hOwner, text, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    void Warn(const std::string& text) override
    {
        win::AppMessageBox(m_hOwner, text, MB_OK | MB_ICONWARNING);
    }

private:
    HWND m_hOwner;
};

// An item list the shell allocated, freed with the shell's allocator.
struct CShellFree
{
    IMalloc* malloc;
    void operator()(ITEMIDLIST* pidl) const { malloc->Free(pidl); }
};

} // namespace

LRESULT CPathDialogSub::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND)
    {
        // Code 0 is a click on OK and Enter alike.
        if (LOWORD(wp) == IDOK && HIWORD(wp) == BN_CLICKED)
        {
            OnOK();
            return 0;
        }
        if (LOWORD(wp) == kPathBoxId && HIWORD(wp) == EN_CHANGE)
        {
            OnEditChange();
            return 0;
        }
    }
    return win::CWnd::WindowProc(msg, wp, lp);
}

void CPathDialogSub::OnOK()
{
    CPathDialog& dialog = *m_pPathDialog;
    dialog.ReadPathBox();
    CMessageBoxPrompt prompt(dialog.m_hPickerWnd);
    if (EnsureFolderExists(dialog.GetSelectedPath(), prompt) != FolderOK)
    {
        ::SetFocus(dialog.PathBox());
        return; // the picker stays open for another try
    }
    dialog.m_bAccepted = true;
    ::EndDialog(dialog.m_hPickerWnd, IDOK);
}

void CPathDialogSub::OnEditChange()
{
    CPathDialog& dialog = *m_pPathDialog;
    dialog.ReadPathBox();
    dialog.EnableOK(!dialog.m_strPath.empty());
}

CPathDialog::CPathDialog(std::string initialFolder, HWND pathBoxLabel)
    : m_strInitialPath(std::move(initialFolder)), m_hPathBoxLabel(pathBoxLabel),
      m_hOwnerWnd(win::GetSafeOwner())
{
    m_wndSub.m_pPathDialog = this;
    m_browseInfo.hwndOwner = m_hOwnerWnd;
    m_browseInfo.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
}

PickResult CPathDialog::DoModal()
{
    wchar_t displayName[MAX_PATH];
    m_browseInfo.pszDisplayName = displayName;
    m_browseInfo.lpfn = &CPathDialog::BrowseCallbackProc;
    m_browseInfo.lParam = reinterpret_cast<LPARAM>(this);

    Microsoft::WRL::ComPtr<IMalloc> malloc;
    if (FAILED(::SHGetMalloc(&malloc)) || !malloc)
        return PickResult::Cancelled;
    m_bAccepted = false;
    // The list is not used: the path box holds what was accepted.
    std::unique_ptr<ITEMIDLIST, CShellFree> picked(::SHBrowseForFolderW(&m_browseInfo),
                                                   CShellFree{malloc.Get()});
    m_wndSub.UnsubclassWindow();
    m_hPickerWnd = nullptr;
    return m_bAccepted ? PickResult::Accepted : PickResult::Cancelled;
}

int CALLBACK CPathDialog::BrowseCallbackProc(HWND hWnd, UINT msg, LPARAM lp, LPARAM data)
{
    auto* self = reinterpret_cast<CPathDialog*>(data);
    // Exceptions must not unwind through the shell.
    try
    {
        switch (msg)
        {
        case BFFM_INITIALIZED:
            self->OnInitialized(hWnd);
            break;
        case BFFM_SELCHANGED:
            self->OnSelectionChanged(reinterpret_cast<PCIDLIST_ABSOLUTE>(lp));
            break;
        }
    }
    catch (const std::exception& e)
    {
        win::ReportError(hWnd, e);
    }
    return 0;
}

void CPathDialog::OnInitialized(HWND hWnd)
{
    m_hPickerWnd = hWnd;
    m_wndSub.SubclassWindow(hWnd);

    HWND status = ::GetDlgItem(hWnd, kStatusId);
    ::ShowWindow(status, SW_HIDE);

    RECT tree{};
    ::GetWindowRect(::GetDlgItem(hWnd, kTreeId), &tree);
    RECT box{tree.left, tree.top - kBoxGap - kBoxHeight, tree.right, tree.top - kBoxGap};
    ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&box), 2);
    HWND edit = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, box.left,
                                  box.top, box.right - box.left, box.bottom - box.top, hWnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPathBoxId)),
                                  ::GetModuleHandleW(nullptr), nullptr);
    // Longer text could not be a path the file functions take, and the box
    // must never cut a path into another folder's name.
    ::SendMessageW(edit, EM_LIMITTEXT, MAX_PATH - 1, 0);
    ::SendMessageW(edit, WM_SETFONT, ::SendMessageW(hWnd, WM_GETFONT, 0, 0), TRUE);
    if (m_hPathBoxLabel)
        m_pathBoxName.Add(edit, m_hPathBoxLabel, nullptr);
    // Tab reaches the box before the tree, as its place on the screen suggests.
    if (status)
        ::SetWindowPos(edit, status, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    const std::wstring initial = text::Utf8ToWide(m_strInitialPath);
    // The box shows the folder even when the tree cannot select it (a
    // folder made moments ago may be missing from the shell's listing).
    ::SetWindowTextW(edit, initial.c_str());
    ::SendMessageW(hWnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(initial.c_str()));
}

void CPathDialog::OnSelectionChanged(PCIDLIST_ABSOLUTE pidl)
{
    wchar_t path[MAX_PATH] = {};
    // Only a folder on a drive letter can be typed back and checked; a
    // network place or a virtual folder leaves the box empty and OK off.
    const bool usable = pidl && ::SHGetPathFromIDListW(pidl, path) && path[0] && path[1] == L':';
    if (!usable)
        path[0] = L'\0';
    EnableOK(usable);
    ::SendMessageW(m_hPickerWnd, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
    if (HWND edit = PathBox())
        ::SetWindowTextW(edit, path);
}

HWND CPathDialog::PathBox() const
{
    return ::GetDlgItem(m_hPickerWnd, kPathBoxId);
}

void CPathDialog::ReadPathBox()
{
    m_strPath = win::GetWindowTextUtf8(PathBox());
}

void CPathDialog::EnableOK(bool enable) const
{
    ::SendMessageW(m_hPickerWnd, BFFM_ENABLEOK, 0, enable);
}
