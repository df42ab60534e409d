/*
 * Carries values one way per call: the direction fixed at construction decides whether a method
 * writes the control or overwrites the member. Controls are found by id through Item, which throws
 * when the dialog has none, so a wrong id shows at the first exchange that looks it up.
 */
#include "win/DataExchange.h"

#include "text/Utf8.h"
#include "win/Wnd.h"

#include <stdexcept>

namespace win
{

HWND CDataExchange::Item(int id) const
{
    HWND item = ::GetDlgItem(m_hDialog, id);
    if (!item)
        throw std::logic_error("data exchange: the dialog has no control " + std::to_string(id));
    return item;
}

void CDataExchange::Text(int id, std::string& value) const
{
    HWND item = Item(id);
    if (m_direction == DataDirection::ToControls)
        SetWindowTextUtf8(item, value);
    else
        value = GetWindowTextUtf8(item);
}

void CDataExchange::Label(int id, const std::string& value) const
{
    if (m_direction == DataDirection::ToControls)
        SetWindowTextUtf8(Item(id), value);
}

void CDataExchange::Check(int id, int& value) const
{
    HWND item = Item(id);
    if (m_direction == DataDirection::ToControls)
        ::SendMessageW(item, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    else
        value = static_cast<int>(::SendMessageW(item, BM_GETCHECK, 0, 0));
}

// Works in either direction. The id is looked up only while control is unattached, so repeated
// exchanges do not rebind it.
void CDataExchange::Control(int id, CWnd& control) const
{
    if (!control.IsAttached())
        control.Attach(Item(id));
}

void CDataExchange::ComboString(int id, std::string& value) const
{
    HWND item = Item(id);
    if (m_direction == DataDirection::FromControls)
    {
        // The window text is taken, not the selected index, so a typed value that matches no entry
        // comes back too.
        value = GetWindowTextUtf8(item);
        return;
    }
    const std::wstring wide = text::Utf8ToWide(value);
    // Only an entry that is the value itself is selected: a prefix match would
    // turn a typed 10.0.0.1 into a listed 10.0.0.12.
    const LRESULT index = ::SendMessageW(item, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(wide.c_str()));
    if (index == CB_ERR)
        ::SetWindowTextW(item, wide.c_str());
    else
        ::SendMessageW(item, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

} // namespace win
