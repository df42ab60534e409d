/*
 * Converts UTF-8 texts for the system's box; the temporary wide strings live until MessageBoxW
 * returns, which keeps their pointers valid.
 */
#include "win/MessageBox.h"

#include "text/Utf8.h"
#include "win/WinApp.h"
#include "win/Wnd.h"

namespace win
{

int MessageBoxUtf8(HWND owner, std::string_view text, std::string_view caption, UINT flags)
{
    return ::MessageBoxW(owner, text::Utf8ToWide(text).c_str(), text::Utf8ToWide(caption).c_str(),
                         flags);
}

int AppMessageBox(HWND owner, std::string_view text, UINT flags)
{
    return MessageBoxUtf8(owner, text, ApplicationName(), flags);
}

} // namespace win
