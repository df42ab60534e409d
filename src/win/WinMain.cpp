#include "win/WinApp.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    win::CWinApp* app = win::CWinApp::Current();
    return app ? app->Run() : 1;
}
