// What makes a file the same file to its user and to Windows beyond its
// bytes, carried from the file a save replaces onto the file that replaces
// it, so that one rename can put the new text in place and leave nothing of
// the old file's identity behind.
#pragma once

#include <windows.h>

#include <string>

namespace xml
{

// Sets on the open file `to` the creation time and the hidden, system and
// archive attributes of `from`, as GetFileAttributesExW read them. Through
// the handle: no second opening of either file. ERROR_SUCCESS, or the
// system's code when the attributes did not take (a creation time the file
// system does not keep is left as it is).
DWORD CarryFileTimesAndAttributes(const WIN32_FILE_ATTRIBUTE_DATA& from, HANDLE to);

// Sets on the closed file `to` what else `from` is: its named streams and
// its DACL (with whether it inherits), as far as the platform and file
// system keep them; what they refuse is left as a file newly made in that
// folder would have it, as the system's own replacement does. The DACL comes
// last: it may take from this process the right to write the rest. `to` must
// be a file of this process's own.
void CarryStreamsAndDacl(const std::wstring& from, const std::wstring& to);

} // namespace xml
