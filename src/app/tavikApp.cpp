#include "app/tavikApp.h"

#include "form/tavikDlg.h"
#include "platform/SystemLibraries.h"

#include <objbase.h>

CtavikApp theApp;

namespace
{
// The classic control set. comctl32 is not among the DLLs the system always
// takes from its own folder, so it is not imported but loaded from there.
void InitCommonControlsFromSystemFolder()
{
    using InitCommonControlsFn = void(WINAPI*)();
    HMODULE comctl = platform::LoadSystemLibrary(L"comctl32.dll");
    const auto init = reinterpret_cast<InitCommonControlsFn>(
        reinterpret_cast<void*>(comctl ? ::GetProcAddress(comctl, "InitCommonControls") : nullptr));
    if (init)
        init();
    // The module stays loaded: the controls' window classes live in it.
}
} // namespace

int CtavikApp::Run()
{
    // Before anything loads a DLL.
    platform::RestrictDllSearchToSystemFolder();
    platform::GuardAgainstRedirection();
    InitCommonControlsFromSystemFolder();
    // COM stays initialised until the process ends; the form's documents
    // are released before that, when the form is destroyed.
    ::CoInitialize(nullptr);

    CtavikDlg dlg;
    m_pMainWnd = &dlg;
    const INT_PTR ended = dlg.DoModal();
    m_pMainWnd = nullptr;
    // Next and Escape end the run as meant; the settings not loaded, a
    // start-up that failed or a window that could not be made do not.
    return ended == IDOK || ended == IDCANCEL ? 0 : 1;
}
