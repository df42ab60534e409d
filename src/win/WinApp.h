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

    // Return false to end the process with no message loop of its own, as a
    // dialog-based application does.
    virtual bool InitInstance() { return true; }

    // F1: opens <executable>.HLP at the given context when that file exists;
    // without one nothing happens.
    virtual void OnHelp(HWND from, DWORD context);

    int Run();

    CWnd* m_pMainWnd = nullptr;

private:
    static CWinApp* s_pApp;
};

// The executable's file name without folder and extension ("tavik").
std::string ApplicationName();

// The process's working directory, whole, in UTF-8.
std::string CurrentDirectory();

} // namespace win
