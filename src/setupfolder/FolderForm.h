// What a path must look like before a setup running with administrators'
// rights makes or takes an installation folder there. No window, no disk.
#pragma once

#include <string>

namespace setupfolder
{

// "" when folder is a full path to a folder below a drive letter's root, each
// name in it one that Windows keeps as written; else why not, as
// "'<folder>' <why>" in UTF-8. A network or device path, a relative path, a
// drive's root and names that Windows would silently change (a final dot or
// blank) or refuse are faults: the setup must not end up in a folder other
// than the one it checked.
std::string FolderFormFault(const std::wstring& folder);

} // namespace setupfolder
