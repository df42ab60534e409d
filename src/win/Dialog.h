// A modal dialog built from a resource template. The dialog procedure finds
// the object through DWLP_USER, set once at WM_INITDIALOG, and routes every
// message to the virtual handlers below.
#pragma once

#include "win/DataExchange.h"
#include "win/Wnd.h"

namespace win
{

class CDialog : public CWnd
{
public:
    // No parent: the active window of this thread owns the dialog, if any.
    explicit CDialog(UINT templateId, HWND parent = nullptr);

    // The value passed to EndDialog, or -1 when the dialog could not be made.
    INT_PTR DoModal();

    void UpdateData(DataDirection direction);
    void EndDialog(INT_PTR result);

protected:
    // Base: the first exchange towards the controls. TRUE lets the dialog
    // manager choose the focus.
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange&) {}

    // The class's routing switch. Return true when handled; result then is the
    // dialog procedure's answer (see DialogProc in the platform's docs).
    virtual bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result);

    // Enter reaches IDOK, Escape IDCANCEL; a class that handles IDOK itself
    // calls OnOK when it wants the dialog to end.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnHelp();

    static bool IsCommand(WPARAM wp, int id, int code)
    {
        return LOWORD(wp) == id && HIWORD(wp) == code;
    }

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp);
    INT_PTR Dispatch(UINT msg, WPARAM wp, LPARAM lp);
    void CenterIfNotPlaced(const RECT& before);

    UINT m_nIDTemplate;
    HWND m_hWndParent;
};

} // namespace win
