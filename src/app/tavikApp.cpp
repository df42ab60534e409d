#include "app/tavikApp.h"

#include "form/tavikDlg.h"

#include <commctrl.h>
#include <objbase.h>

CtavikApp theApp;

bool CtavikApp::InitInstance()
{
    ::InitCommonControls();
    // COM stays initialised until the process ends; the form's documents
    // are released before that, when the form is destroyed.
    ::CoInitialize(nullptr);

    CtavikDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return false;
}
