// A file's form learnt from its bytes on disk, before the DOM reads it.
#pragma once

#include "xml/FileForm.h"

#include <windows.h>

#include <string>

namespace xml
{

// The file's form and size, read in pieces. ERROR_SUCCESS, or the system's
// code for why it cannot be read.
DWORD ReadFileForm(const std::wstring& path, FileForm& form, size_t& size);

} // namespace xml
