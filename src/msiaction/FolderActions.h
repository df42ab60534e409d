// The installation folder's check, at every step of the package that could
// put something into it with the installer's rights.
#pragma once

#include <string>

namespace msiaction
{

// "" when folder (a path as Windows Installer gives it) may be written with
// the installer's rights; else the refusal, one line, worded alike at every
// step that checks. planned: the folder need not exist yet (the levels that
// do are judged), as before the installation makes it.
std::string InstallFolderRefusal(const std::wstring& folder, bool planned);

} // namespace msiaction
