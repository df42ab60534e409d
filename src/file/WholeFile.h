// Reading a file whole, and replacing it whole or not at all.
#pragma once

#include "file/ReplacementCalls.h"

#include <windows.h>

#include <functional>
#include <string>

// The system's answer to an open that meets a symbolic link it will not
// follow; MinGW's headers do not name it.
#ifndef ERROR_STOPPED_ON_SYMLINK
#define ERROR_STOPPED_ON_SYMLINK 681L
#endif

namespace file
{

// False when the file cannot be opened or read.
bool ReadWholeFile(const std::wstring& path, std::string& bytes);

// Fills the new temporary file through its handle: ERROR_SUCCESS, or the
// system's code (or one of the filler's own) for why it did not; the save
// then ends there, with that code.
using TemporaryFileFiller = std::function<DWORD(HANDLE file)>;

// Lets fill write a temporary file beside path (see SaveFiles.h), made from
// the start with path's owner, group and DACL (TemporaryFile.h) and given
// before its first byte what else path is (FileIdentity.h: creation time,
// attributes, encryption, compression, named streams); flushes it and
// renames it over path in one step. Paths of any length (FilePaths.h).
// path's folder is opened once, itself (SaveFolder.h): the clean-up of
// earlier saves' leftovers works through that handle, and the rename gives
// the temporary file's own handle path's bare name relative to it, tried
// again for a second while another program holds the old file, so that no
// path is resolved a second time.
// Answers ERROR_SUCCESS, or the system's error code of the step that failed:
// ERROR_FILE_READ_ONLY for a read-only target, ERROR_SHARING_VIOLATION for
// one another program holds open, ERROR_STOPPED_ON_SYMLINK for a symbolic
// link or mount point (refused, not followed), path's folder being one
// included, ERROR_PATH_NOT_FOUND where the folder is gone,
// ERROR_ENCRYPTION_FAILED for an encrypted one whose replacement the file
// system would not encrypt. On
// failure the target is as it was and the temporary file is gone. At every
// instant, a kill included, path holds the old file or the new one, whole; a
// kill leaves at most the temporary file, which the next save or
// RecoverFromInterruptedSaves removes.
DWORD ReplaceFileWhole(const std::wstring& path, const TemporaryFileFiller& fill);

// The same through calls, which a test gives to watch or fail the steps.
DWORD ReplaceFileWhole(const std::wstring& path, const TemporaryFileFiller& fill,
                       const CReplacementCalls& calls);

} // namespace file
