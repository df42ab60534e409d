// The two file operations the documented Win32 calls make only by path,
// made instead relative to a folder's open handle through ntdll's own calls:
// a name is then looked up once, in the folder that handle holds, whatever
// has since been put at the folder's path (a junction, a link in the object
// manager's namespace).
#pragma once

#include <windows.h>

#include <string>

namespace file
{

// Opens name (a bare file name) in folder, the entry itself: a symbolic link
// or mount point there is opened, not followed (FILE_OPEN_REPARSE_POINT), and
// a folder is not opened (FILE_NON_DIRECTORY_FILE). Shares everything: a
// reader elsewhere must not make the open fail. ERROR_SUCCESS with file
// set, or the system's code (ERROR_FILE_NOT_FOUND where there is no entry of
// that name).
DWORD OpenInFolder(HANDLE folder, const std::wstring& name, ACCESS_MASK access, HANDLE& file);

// Gives the open file (opened with DELETE) the bare name in folder, replacing
// a file of that name when replace is set, never following a link there.
// ERROR_SUCCESS or the system's code.
DWORD RenameIntoFolder(HANDLE file, HANDLE folder, const std::wstring& name, bool replace);

} // namespace file
