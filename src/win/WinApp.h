// The application object: one per process, constructed as a global before the
// entry point runs, which then hands control to InitInstance.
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

    // The program's work, a dialog-based one's whole run. True would ask for
    // a message loop of the application's own, which this layer does not run.
    virtual bool InitInstance() { return false; }
    // The process's exit code once the work is done.
    virtual int ExitInstance() { return m_nExitCode; }

    // F1: opens <executable>.HLP at the given context when that file exists;
    // without one nothing happens.
    virtual void OnHelp(HWND from, DWORD context);

    // InitInstance, then ExitInstance's exit code.
    int Run();

    CWnd* m_pMainWnd = nullptr;

protected:
    int m_nExitCode = 0;

private:
    static CWinApp* s_pApp;
};

// The executable's file name without folder and extension ("tavik").
std::string ApplicationName();

// The process's working directory, whole, in UTF-8.
std::string CurrentDirectory();

} // namespace win
