// Message boxes with UTF-8 texts.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win
{

int MessageBoxUtf8(HWND owner, std::string_view text, std::string_view caption, UINT flags);

// The application's own box: its caption is the application's name (the
// executable's base name); owned by the given window, or by the active one.
int AppMessageBox(HWND owner, std::string_view text, UINT flags);

} // namespace win
