/*
 * Reduces a caught exception to a short text and shows it in an error box.
 */
#include "win/ErrorReport.h"

#include "win/MessageBox.h"

#include <comdef.h>

#include <cstdio>
#include <string>

namespace win
{
namespace
{
void Show(HWND owner, const std::string& detail)
{
    AppMessageBox(owner, "An unexpected error stopped this action:\n\n" + detail,
                  MB_OK | MB_ICONERROR);
}
} // namespace

void ReportError(HWND owner, const std::exception& error)
{
    Show(owner, error.what());
}

void ReportError(HWND owner, const _com_error& error)
{
    // "COM error 0x80004005" is 20 characters, so the buffer holds it with its terminating null.
    char code[32];
    std::snprintf(code, sizeof code, "COM error 0x%08lX",
                  static_cast<unsigned long>(error.Error()));
    Show(owner, code);
}

} // namespace win
