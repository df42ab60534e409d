// The DPI a window is drawn at. With per-monitor awareness it is the DPI of
// the monitor the window is on, and changes when the window moves.
#pragma once

#include <windows.h>

namespace win
{

// The window's DPI where the system knows one per window (Windows 10 from
// version 1607), else the system's DPI, which is the same thing there.
UINT DpiOf(HWND hWnd);

} // namespace win
