// A non-owning handle to a window: the window belongs to the dialog manager or
// the system, so nothing here destroys it.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win
{

class CWnd
{
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    virtual ~CWnd();

    HWND m_hWnd = nullptr;

    bool IsAttached() const { return m_hWnd != nullptr; }
    void Attach(HWND hWnd) { m_hWnd = hWnd; }

    void SetWindowText(std::string_view text) const;
    void EnableWindow(bool enable) const { ::EnableWindow(m_hWnd, enable); }
    RECT GetWindowRect() const;
    LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const
    {
        return ::SendMessageW(m_hWnd, msg, wp, lp);
    }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }

    // Routes the window's messages through WindowProc until it is destroyed or
    // this object is. Fails (false) when the window is already subclassed by us.
    bool SubclassWindow(HWND hWnd);
    void UnsubclassWindow();

protected:
    // Default: the window's own procedure as it was before subclassing.
    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);

private:
    static LRESULT CALLBACK SubclassProc(HWND hWnd, UINT msg, WPARAM wp, LPARAM lp);
    WNDPROC m_pfnSuper = nullptr;
};

// The owner for a modal window: parent's top-level window, or without one
// that of the thread's active window, or without one the application's main
// window (null when there is none of these).
HWND GetSafeOwner(HWND parent = nullptr);

// Text of any window, whole, in UTF-8.
std::string GetWindowTextUtf8(HWND hWnd);
void SetWindowTextUtf8(HWND hWnd, std::string_view text);

} // namespace win
