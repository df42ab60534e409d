/*
 * Converts each text to UTF-16 before adding it; a negative result means the add failed.
 */
#include "win/Controls.h"

#include "text/Utf8.h"

namespace win
{

int CComboBox::AddString(std::string_view text) const
{
    const std::wstring wide = text::Utf8ToWide(text);
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str())));
}

} // namespace win
