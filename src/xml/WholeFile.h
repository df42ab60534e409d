// Reading a file whole, and replacing it whole or not at all.
#pragma once

#include <string>
#include <string_view>

namespace xml
{

// False when the file cannot be opened or read.
bool ReadWholeFile(const std::wstring& path, std::string& bytes);

// Writes bytes to a temporary file beside path, flushes it and moves it over
// path in one step, keeping path's hidden and system attributes. A read-only
// target is refused. On any failure the target is left as it was, the
// temporary file is removed and the answer is false.
bool ReplaceFileWhole(const std::wstring& path, std::string_view bytes);

} // namespace xml
