// Drives a running tavik.exe from a second process: finds its windows, reads
// and sets control texts, presses buttons and keys, answers message boxes.
// Every wait is bounded; a hung program fails the test instead of the run.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <optional>
#include "Waits.h"

#include <string>
#include <vector>

namespace driver
{

// Ten seconds, scaled (Waits.h): a program that starts is waited for, one
// that hangs still fails.
inline const DWORD kTimeoutMs = ScaledWait(10000);

class CProcess
{
public:
    // Starts exe with workDir as its working directory.
    CProcess(const std::wstring& exe, const std::wstring& workDir);
    ~CProcess(); // ends the program if it is still running
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    bool Started() const { return m_pi.hProcess != nullptr; }
    DWORD Id() const { return m_pi.dwProcessId; }
    HANDLE Handle() const { return m_pi.hProcess; }

    // The first visible top-level dialog of the program that has a control
    // with id itemId (0xFFFF alone: a message box); null on time-out.
    HWND WaitForDialog(int itemId, DWORD timeoutMs = kTimeoutMs) const;
    HWND WaitForMainWindow() const { return WaitForDialog(1024); }
    HWND WaitForMessageBox() const { return WaitForDialog(0xFFFF); }

    // The exit code, or nothing when the program is still running.
    std::optional<DWORD> WaitForExit(DWORD timeoutMs = kTimeoutMs) const;

private:
    PROCESS_INFORMATION m_pi{};
};

std::wstring Text(HWND hWnd);
std::wstring ItemText(HWND dialog, int id);
void SetItemText(HWND dialog, int id, const std::wstring& text);
int CheckState(HWND dialog, int id);
bool IsEnabled(HWND dialog, int id);
// The window with the keyboard focus in hWnd's thread, or null.
HWND FocusOf(HWND hWnd);
void SetCheck(HWND dialog, int id, int state);
// A click as the dialog sees it: WM_COMMAND with BN_CLICKED.
void Click(HWND dialog, int id);
// A key pressed in the window that has the focus in hWnd's thread, so that the
// dialog manager translates it as it would a real key.
void PressKey(HWND hWnd, UINT vk);
// A mouse move over the dialog at a point in its client coordinates; returns
// when the dialog has handled it.
void MoveMouse(HWND dialog, POINT client);

// Puts the display's pointer outside dialog's window, so that no real mouse
// move reaches it, and waits until process has taken every input it had
// queued (WaitForInputIdle, up to kTimeoutMs).
void ParkPointerOutside(HWND dialog, HANDLE process);
// The message box's text, caption and an answer.
struct MessageBoxInfo
{
    std::wstring text;
    std::wstring caption;
};
MessageBoxInfo ReadMessageBox(HWND box);
void Answer(HWND box, int id);
RECT ClientRectOf(HWND dialog, HWND item); // item's rectangle in dialog client coordinates
// False when hWnd is still a window after the time-out.
bool WaitUntilGone(HWND hWnd);
// A handshake: true once hWnd's thread has taken a message sent now, so that
// whatever it was doing when asked (a handler after a message box) is done;
// false when the window is gone or does not answer in time.
bool Answers(HWND hWnd);

// The colours of a rectangle of a window's client area as the screen shows
// them, once the window has painted what it had to.
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<COLORREF> colours; // row by row

    COLORREF At(int x, int y) const { return colours[static_cast<size_t>(y * width + x)]; }
    bool operator==(const Pixels& other) const
    {
        return width == other.width && height == other.height && colours == other.colours;
    }
};
Pixels Capture(HWND hWnd, const RECT& client);

} // namespace driver
