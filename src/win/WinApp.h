// The application object: one per process, constructed as a global before the
// entry point runs, which then hands control to Run.
#pragma once

#include <windows.h>

#include <string>

namespace win
{

class CWnd;

class CWinApp
{
public:
    CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    static CWinApp* Current() { return s_pApp; }

    // The program's work, a dialog-based one's whole run (this layer runs no
    // message loop of the application's own): answers the process's exit code.
    virtual int Run() = 0;

    // F1: opens <executable>.HLP at the given context when that file exists;
    // without one nothing happens.
    void OnHelp(HWND from, DWORD context);

    // The application's window while it runs: the owner of the application's
    // message boxes when no window of the thread is active.
    CWnd* m_pMainWnd = nullptr;

private:
    static CWinApp* s_pApp;
};

// The executable's file name without folder and extension ("tavik").
std::string ApplicationName();

} // namespace win
