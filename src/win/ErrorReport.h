// The one way an error that no handler expected reaches the user: a message
// box owned by the window whose message was being handled.
#pragma once

#include <windows.h>

#include <exception>

class _com_error;

namespace win
{

void ReportError(HWND owner, const std::exception& error);
void ReportError(HWND owner, const _com_error& error);

} // namespace win
