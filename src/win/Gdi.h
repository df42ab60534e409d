// Scoped owners for a paint context and GDI objects.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace win
{

struct GdiObjectDeleter
{
    void operator()(HGDIOBJ object) const { ::DeleteObject(object); }
};

template <class Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

using CFont = GdiObject<HFONT>;
using CBrush = GdiObject<HBRUSH>;

// BeginPaint..EndPaint.
class CPaintDC
{
public:
    explicit CPaintDC(HWND hWnd) : m_hWnd(hWnd) { m_hDC = ::BeginPaint(hWnd, &m_ps); }
    ~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    HDC Handle() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
    PAINTSTRUCT m_ps{};
};

// Selects an object into a context and puts the previous one back. A null
// object is not selected.
class CSelection
{
public:
    CSelection(HDC dc, HGDIOBJ object) : m_hDC(dc)
    {
        if (object)
            m_hOld = ::SelectObject(dc, object);
    }
    ~CSelection()
    {
        if (m_hOld)
            ::SelectObject(m_hDC, m_hOld);
    }
    CSelection(const CSelection&) = delete;
    CSelection& operator=(const CSelection&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hOld = nullptr;
};

} // namespace win
