// Reading a file whole, and replacing it whole or not at all.
#pragma once

#include "xml/Declaration.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace xml
{

// False when the file cannot be opened or read.
bool ReadWholeFile(const std::wstring& path, std::string& bytes);

// The file's form and size, read in pieces; false when it cannot be read.
bool ReadFileForm(const std::wstring& path, FileForm& form, size_t& size);

// Writes bytes to a temporary file beside path (named path.XXXXXXXX.tmp),
// flushes it and moves it over path in one step, keeping path's hidden and
// system attributes. Answers ERROR_SUCCESS, or the system's error code of the
// step that failed (ERROR_FILE_READ_ONLY for a read-only target); on failure
// the target is as it was and the temporary file is gone.
DWORD ReplaceFileWhole(const std::wstring& path, std::string_view bytes);

// Removes the temporary files that a replacement of path killed part-way may
// have left beside it. Nothing else is touched.
void RemoveStaleTemporaryFiles(const std::wstring& path);

} // namespace xml
