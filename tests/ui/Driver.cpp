/*
 * Finds, reads and operates the windows of another process through window messages. CProcess
 * starts the program and polls the top-level windows with FindProc until a dialog with the wanted
 * control appears; the other functions work on the handles found that way. Reads and settings go
 * through Send, which waits for the reply within a time limit. Clicks, keys and answers are
 * posted, so a caller is not blocked by a modal box they open but must wait for their effect
 * itself. Capture has a window repaint and reads the screen until the picture is steady.
 */
#include "Driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace driver
{
namespace
{

// Carries the search through the single LPARAM of EnumWindows; found stays null when nothing
// matches.
struct FindData
{
    DWORD pid;
    int itemId;
    HWND found;
};

bool IsMessageBox(HWND hWnd)
{
    // A message box has its text in control 0xFFFF and none of our controls.
    return ::GetDlgItem(hWnd, 0xFFFF) && !::GetDlgItem(hWnd, 1024) && !::GetDlgItem(hWnd, 1018);
}

BOOL CALLBACK FindProc(HWND hWnd, LPARAM lp)
{
    auto* data = reinterpret_cast<FindData*>(lp);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (pid != data->pid || !::IsWindowVisible(hWnd))
        return TRUE;
    wchar_t cls[32] = {};
    ::GetClassNameW(hWnd, cls, 32);
    // This is the system's window class for dialogs, message boxes included.
    if (std::wstring(cls) != L"#32770")
        return TRUE;
    const bool match =
        data->itemId == 0xFFFF ? IsMessageBox(hWnd) : ::GetDlgItem(hWnd, data->itemId) != nullptr;
    if (!match)
        return TRUE;
    data->found = hWnd;
    // FALSE stops the enumeration, so the first match wins.
    return FALSE;
}

// A message the window must take: one that is gone, hung or busy past the
// time-out fails the test here instead of reading as an answer of 0.
LRESULT Send(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // This stays 0 when the message is not taken, so the caller goes on with 0 while the test is
    // already marked as failed.
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutW(hWnd, msg, wp, lp, SMTO_ABORTIFHUNG, kTimeoutMs, &result))
        ADD_FAILURE() << "message 0x" << std::hex << msg << " to window " << hWnd
                      << " was not taken (error " << std::dec << ::GetLastError() << ")";
    return static_cast<LRESULT>(result);
}

} // namespace

CProcess::CProcess(const std::wstring& exe, const std::wstring& workDir)
{
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // The quotes keep a path with spaces together as one argument. The string is a local copy
    // because CreateProcessW may write to its command line.
    std::wstring command = L"\"" + exe + L"\"";
    // After a failed start the handles are zeroed, which makes Started() false and leaves the
    // destructor nothing to do.
    if (!::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          workDir.c_str(), &si, &m_pi))
        m_pi = {};
}

CProcess::~CProcess()
{
    if (!m_pi.hProcess)
        return;
    // A wait of 0 only asks whether the program still runs. TerminateProcess returns before the
    // process is gone, hence the second wait.
    if (::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT)
    {
        ::TerminateProcess(m_pi.hProcess, 99);
        ::WaitForSingleObject(m_pi.hProcess, kTimeoutMs);
    }
    ::CloseHandle(m_pi.hThread);
    ::CloseHandle(m_pi.hProcess);
}

HWND CProcess::WaitForDialog(int itemId, DWORD timeoutMs) const
{
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 0x20, or 32 ms.
    const DWORD start = ::GetTickCount();
    for (;;)
    {
        FindData data{m_pi.dwProcessId, itemId, nullptr};
        ::EnumWindows(&FindProc, reinterpret_cast<LPARAM>(&data));
        if (data.found)
            return data.found;
        // This is tested after a search, so even a time-out of 0 looks once. A program that has
        // ended stops the wait early, since no dialog can follow.
        if (::GetTickCount() - start > timeoutMs ||
            ::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_OBJECT_0)
            return nullptr;
        ::Sleep(20);
    }
}

std::optional<DWORD> CProcess::WaitForExit(DWORD timeoutMs) const
{
    // A program that never started also gives nothing, not an exit code.
    if (!m_pi.hProcess || ::WaitForSingleObject(m_pi.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    ::GetExitCodeProcess(m_pi.hProcess, &code);
    return code;
}

std::wstring Text(HWND hWnd)
{
    const LRESULT length = Send(hWnd, WM_GETTEXTLENGTH, 0, 0);
    // One more character is needed for the terminating null, which neither message counts.
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    const LRESULT got =
        Send(hWnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    // The count from the second message is used because the text may have become shorter since its
    // length was asked.
    return std::wstring(buffer.data(), static_cast<size_t>(got));
}

std::wstring ItemText(HWND dialog, int id)
{
    return Text(::GetDlgItem(dialog, id));
}

void SetItemText(HWND dialog, int id, const std::wstring& text)
{
    // The system copies the text of WM_SETTEXT and WM_GETTEXT between processes, so pointers into
    // this process will do.
    Send(::GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int CheckState(HWND dialog, int id)
{
    return static_cast<int>(Send(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

bool IsEnabled(HWND dialog, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE;
}

HWND FocusOf(HWND hWnd)
{
    // GetFocus would only see the calling thread's focus; this call can ask another thread, and it
    // needs cbSize set.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(hWnd, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

void SetCheck(HWND dialog, int id, int state)
{
    // BM_SETCHECK changes the mark without a BN_CLICKED, so the dialog's click handler does not
    // run.
    Send(::GetDlgItem(dialog, id), BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

// The command goes straight to the dialog, so it arrives even when the button is disabled.
void Click(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void PressKey(HWND hWnd, UINT vk)
{
    // When no window of the thread has the focus, the key goes to hWnd itself.
    HWND target = FocusOf(hWnd);
    if (!target)
        target = hWnd;
    ::PostMessageW(target, WM_KEYDOWN, vk, 1);
    ::PostMessageW(target, WM_KEYUP, vk, 0xC0000001);
}

void MoveMouse(HWND dialog, POINT client)
{
    Send(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
}

void ParkPointerOutside(HWND dialog, HANDLE process)
{
    RECT window{};
    ::GetWindowRect(dialog, &window);
    // The top left corner is used unless the window covers it; then it is the opposite one, (1919,
    // 1079) on a 1920 by 1080 screen.
    POINT park{0, 0};
    if (::PtInRect(&window, park))
        park = {::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1};
    ::SetCursorPos(park.x, park.y);
    ::WaitForInputIdle(process, kTimeoutMs);
}

MessageBoxInfo ReadMessageBox(HWND box)
{
    return {ItemText(box, 0xFFFF), Text(box)};
}

void Answer(HWND box, int id)
{
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

RECT ClientRectOf(HWND dialog, HWND item)
{
    // The rectangle is read in screen coordinates, then both its corners are mapped to the
    // dialog's client area as two points.
    RECT rc{};
    ::GetWindowRect(item, &rc);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

bool WaitUntilGone(HWND hWnd)
{
    for (DWORD waited = 0; ::IsWindow(hWnd); waited += 20)
    {
        if (waited > kTimeoutMs)
            return false;
        ::Sleep(20);
    }
    return true;
}

bool Answers(HWND hWnd)
{
    DWORD_PTR result = 0;
    // WM_NULL asks for nothing, so only its being taken counts. Unlike Send, a time-out here is
    // returned and does not fail the test.
    return ::SendMessageTimeoutW(hWnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kTimeoutMs, &result) != 0;
}

namespace
{
Pixels ReadScreen(HWND hWnd, const RECT& client)
{
    Pixels pixels;
    pixels.width = client.right - client.left;
    pixels.height = client.bottom - client.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.width;
    // With the top row first, the pixel at (x, y) is number y * width + x, as Pixels::At expects:
    // (3, 2) at width 10 is number 23.
    info.bmiHeader.biHeight = -pixels.height; // top row first
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows have no padding, so one running index covers the whole picture.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC window = ::GetDC(hWnd);
    HDC memory = ::CreateCompatibleDC(window);
    HBITMAP bitmap = ::CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Without a bitmap the colours stay empty although width and height are set.
    if (bitmap)
    {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, pixels.width, pixels.height, window, client.left, client.top,
                 SRCCOPY);
        ::GdiFlush();
        // GDI may hold drawing back in a batch, so the bits are read only after the flush above.
        const auto* quads = static_cast<const RGBQUAD*>(bits);
        for (int i = 0; i < pixels.width * pixels.height; ++i)
            pixels.colours.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
    }
    ::DeleteDC(memory);
    ::ReleaseDC(hWnd, window);
    return pixels;
}
} // namespace

namespace
{

BOOL CALLBACK FindUpdateRegion(HWND hWnd, LPARAM found)
{
    if (!::GetUpdateRect(hWnd, nullptr, FALSE))
        return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

// Whether hWnd or one of its controls still has something to paint.
bool HasUpdateRegion(HWND hWnd)
{
    // The window itself is asked first because EnumChildWindows visits only its descendants.
    bool found = ::GetUpdateRect(hWnd, nullptr, FALSE) != FALSE;
    if (!found)
        ::EnumChildWindows(hWnd, &FindUpdateRegion, reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

Pixels Capture(HWND hWnd, const RECT& client)
{
    // A window of another process erases itself when it paints: erased from
    // here, its background may land after its painting.
    DWORD owner = 0;
    ::GetWindowThreadProcessId(hWnd, &owner);
    const UINT erase = owner == ::GetCurrentProcessId() ? RDW_ERASE : 0;
    ::RedrawWindow(hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | erase | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Send(hWnd, WM_NULL, 0, 0);
    // A window of another process paints when its queue is otherwise empty,
    // which may be after the message above: its update regions, its
    // controls' included, empty once it has painted.
    for (DWORD waited = 0; HasUpdateRegion(hWnd) && waited < kTimeoutMs; waited += 20)
        ::Sleep(20);
    // Then read until two reads a tenth of a second apart agree, for what a
    // paint leaves to a timer (a caret, a theme's fade).
    Pixels pixels = ReadScreen(hWnd, client);
    // This ends after 50 rounds, about five seconds; a picture that still changes then is returned
    // as last read.
    for (int i = 0; i < 50; ++i)
    {
        ::Sleep(100);
        Pixels again = ReadScreen(hWnd, client);
        if (again == pixels)
            break;
        // The newer picture becomes the one to compare with, so two successive reads must agree,
        // not a read with the first.
        pixels = std::move(again);
    }
    return pixels;
}

} // namespace driver
