#include "win/ErrorReport.h"
#include "win/WinApp.h"

#include <comdef.h>

#include <exception>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    win::CWinApp* app = win::CWinApp::Current();
    if (!app)
        return 1;
    // What no handler expected ends the program with a message and exit code 1.
    try
    {
        return app->Run();
    }
    catch (const _com_error& e)
    {
        win::ReportError(nullptr, e);
    }
    catch (const std::exception& e)
    {
        win::ReportError(nullptr, e);
    }
    return 1;
}
