// What makes a file the same file to its user and to Windows beyond its
// bytes and its rights (which it is made with: TemporaryFile.h), carried
// from the file a save replaces onto the file that replaces it, so that one
// rename can put the new text in place and leave nothing of the old file's
// identity behind.
#pragma once

#include "file/OldFile.h"
#include "file/ReplacementCalls.h"

#include <windows.h>

#include <string>

namespace file
{

// Sets on the open file `to` the creation time and the hidden, system and
// archive attributes of `from`. Through the handle: no second opening of
// either file. ERROR_SUCCESS, or the system's code when the attributes did
// not take (a creation time the file system does not keep is left as it is).
DWORD CarryFileTimesAndAttributes(const OldFile& from, HANDLE to, const CReplacementCalls& calls);

// Gives the open file `to` the compression `from` had, and checks that it has
// the encryption `from` had (given when it was made). ERROR_SUCCESS, or the
// system's code (ERROR_ENCRYPTION_FAILED where encryption did not take) for
// why the new file would be stored less protected or otherwise than the old.
DWORD CarryStorageForm(const OldFile& from, HANDLE to, const CReplacementCalls& calls);

// Copies onto `to` the named streams of `from` (a download's zone mark, a
// tool's notes), as far as the platform and file system keep them; what they
// refuse is left as a file newly made in that folder would have it, as the
// system's own replacement does.
void CarryStreams(const std::wstring& from, const std::wstring& to);

} // namespace file
