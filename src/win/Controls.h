// Thin typed wrappers over the standard controls.
#pragma once

#include "win/Wnd.h"

#include <string_view>

namespace win
{

class CButton : public CWnd
{
public:
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int state) const { SendMessage(BM_SETCHECK, static_cast<WPARAM>(state)); }
};

class CStatic : public CWnd
{
};

class CComboBox : public CWnd
{
public:
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) const { return static_cast<int>(SendMessage(CB_SETCURSEL, index)); }
    int AddString(std::string_view text) const;
    // The first item, from the top, that begins with text regardless of case;
    // CB_ERR when none does.
    int SelectString(std::string_view text) const;
};

} // namespace win
