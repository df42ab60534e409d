// What makes a file the same file to its user and to Windows beyond its
// bytes, carried from the file a save replaces onto the file that replaces
// it, so that one rename can put the new text in place and leave nothing of
// the old file's identity behind.
#pragma once

#include <windows.h>

#include <string>

namespace xml
{

// Sets on `to` what `from` is: its hidden, system and archive attributes,
// its named streams, its creation time and its DACL (with whether it
// inherits), as far as the platform and file system keep them. `to` must be
// a closed file of this process's own. The attributes must take; what else
// the platform refuses is left as a file newly made in that folder would
// have it, as the system's own replacement does. ERROR_SUCCESS, or the
// system's code for the attributes that did not take.
DWORD CarryFileIdentity(const std::wstring& from, const std::wstring& to);

} // namespace xml
