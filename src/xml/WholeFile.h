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

// Lets fill write a temporary file beside path (see SaveFiles.h), flushes
// it, carries onto it what path was (FileIdentity.h: attributes, creation
// time, named streams, DACL) and renames it over path in one step.
// Answers ERROR_SUCCESS, or the system's error code of the step that failed
// (ERROR_FILE_READ_ONLY for a read-only target, ERROR_SHARING_VIOLATION for
// one another program holds); on failure the target is as it was and the
// temporary file is gone. At every instant, a kill included, path holds the
// old file or the new one, whole; a kill leaves at most the temporary file,
// which the next save or RecoverFromInterruptedSaves removes.
DWORD ReplaceFileWhole(const std::wstring& path, const TemporaryFileFiller& fill);

} // namespace xml
