// Reading a file whole, and replacing it whole or not at all.
#pragma once

#include "xml/FileForm.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace xml
{

// False when the file cannot be opened or read.
bool ReadWholeFile(const std::wstring& path, std::string& bytes);

// The file's form and size, read in pieces. ERROR_SUCCESS, or the system's
// code for why it cannot be read.
DWORD ReadFileForm(const std::wstring& path, FileForm& form, size_t& size);

// Fills the new temporary file through its handle: ERROR_SUCCESS, or the
// system's code (or one of the filler's own) for why it did not; the save
// then ends there, with that code.
using TemporaryFileFiller = std::function<DWORD(HANDLE file)>;

// Lets fill write a temporary file beside path (named path.XXXXXXXX.tmp),
// flushes it and puts it in path's place, keeping what path was: its ACL,
// creation time, attributes and other streams, as far as the file system
// keeps them. Answers ERROR_SUCCESS, or the system's error code of the step
// that failed (ERROR_FILE_READ_ONLY for a read-only target); on failure the
// target is as it was and the temporary file is gone. A save killed part-way
// leaves the old file or the new one, or, killed between the replacement's
// two renames, the old one at path.XXXXXXXX.bak, which the next save or
// RecoverFromInterruptedSaves puts back.
DWORD ReplaceFileWhole(const std::wstring& path, const TemporaryFileFiller& fill);

} // namespace xml
