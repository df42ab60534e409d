// Moves values between a dialog's members and its controls, one direction per
// call. A dialog lists each (control, member) pair once in DoDataExchange.
#pragma once

#include <windows.h>

#include <string>
#include <type_traits>

namespace win
{

class CWnd;

enum class DataDirection
{
    ToControls,
    FromControls,
};

class CDataExchange
{
public:
    CDataExchange(HWND dialog, DataDirection direction) : m_hDialog(dialog), m_direction(direction)
    {
    }

    // The control's whole window text.
    void Text(int id, std::string& value) const;
    // A text the program shows and the user cannot change (a label): it
    // goes to the control; there is nothing to take back from it.
    void Label(int id, const std::string& value) const;
    // A check box's state, 0 or 1.
    void Check(int id, int& value) const;
    // A check box's state as a two-valued choice whose 0 is unticked and 1
    // ticked: typed, so that one box's value cannot stand for another's.
    template <class Choice, class = std::enable_if_t<std::is_enum_v<Choice>>>
    void Check(int id, Choice& value) const
    {
        int checked = static_cast<int>(value);
        Check(id, checked);
        value = static_cast<Choice>(checked == BST_CHECKED ? 1 : 0);
    }
    // Attaches the member to the control the first time; later calls leave it.
    void Control(int id, CWnd& control) const;
    // Towards the control: selects the item equal to value (ignoring case),
    // or puts value into the edit field when there is none.
    // From the control: the edit field's text.
    void ComboString(int id, std::string& value) const;

private:
    HWND Item(int id) const;

    HWND m_hDialog;
    DataDirection m_direction;
};

} // namespace win
