// Thin typed wrappers over the standard controls.
#pragma once

#include "win/Wnd.h"

#include <string_view>

namespace win
{

class CButton : public CWnd
{
};

class CStatic : public CWnd
{
};

class CComboBox : public CWnd
{
public:
    int SetCurSel(int index) const { return static_cast<int>(SendMessage(CB_SETCURSEL, index)); }
    int AddString(std::string_view text) const;
};

} // namespace win
