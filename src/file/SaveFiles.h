// The one file a save makes beside the file it replaces: the temporary file
// that holds the new text until one rename puts it in the file's place.
//
// Its name carries a tag of this program's own, the id of the process that
// made it and that process's start time, so that a file can be told for ours
// by its whole name alone, and a save killed part-way from one still running
// in another process without looking at file times (a rename keeps a file's
// creation time; ids are reused). Every file of any other name beside the
// settings, a user's Zorvan.xml.20240131.bak included, is never read, moved,
// changed or deleted.
#pragma once

#include "file/ReplacementCalls.h"

#include <windows.h>

#include <string>

namespace file
{

// One of this program's temporary files, as its name tells.
struct SaveFileOwner
{
    DWORD process = 0;       // the id of the process that made it
    ULONGLONG startedAt = 0; // that process's creation time, in FILETIME units
};

// path.~tavik-PPPPPPPP-SSSSSSSSSSSSSSSS.tmp: P this process's id, S its
// start time, both in lower-case hex.
std::wstring TemporaryPathFor(const std::wstring& path);

// True, with owner set, when candidate (a bare file name) is a temporary
// file of fileName's saves, judged by the whole name.
bool ParseTemporaryFileName(const std::wstring& fileName, const std::wstring& candidate,
                            SaveFileOwner& owner);

class CSaveFolder;

// Cleans up after saves of path that were killed part-way: our temporary
// files whose process has ended are removed (they never held the only copy
// of anything: the file is replaced by one rename, after the temporary file
// is complete). Files of a save still running in another process stay, and
// so do those of a process this one may not ask about. Also recovers, once,
// what an earlier version of this program left when killed between the two
// renames of its replacement (see LegacySaves.h).
//
// The folder is opened once, itself (a folder that is a link or mount point
// is left alone), and listed through its handle; each leftover is opened
// relative to that handle, never following a link, and is changed and
// removed through its own handle only when it is a plain file with one name
// (SaveFolder.h): a file of our name that is a link, a folder or a second
// hard link to a file elsewhere, which a user may have made in a folder he
// may write, stays as it is. No path is resolved a second time.
void RecoverFromInterruptedSaves(const std::wstring& path);

// The same through calls, which a test gives to watch the steps.
void RecoverFromInterruptedSaves(const std::wstring& path, const CReplacementCalls& calls);

// The same in a folder already open, for fileName (a bare name) in it.
void RecoverFromInterruptedSaves(const CSaveFolder& folder, const std::wstring& fileName);

} // namespace file
