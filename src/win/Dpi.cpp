/*
 * Asks user32 for the window's own DPI and falls back to the screen's when that function is absent
 * or answers 0.
 */
#include "win/Dpi.h"

namespace win
{

UINT DpiOf(HWND hWnd)
{
    // Looked up, not imported: the program must start on Windows 7.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Initialised on the first call only; a null result is kept as well.
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow)
    {
        if (const UINT dpi = getDpiForWindow(hWnd))
            return dpi;
    }
    HDC screen = ::GetDC(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

} // namespace win
