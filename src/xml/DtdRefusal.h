// How MSXML's parsers say they refused a DTD: some name it, others only call
// it something not allowed before the root, which the file then tells apart.
#pragma once

#include <windows.h>

#include <string>

namespace xml
{

// code: the parser's error status for path. True when the error was the
// refusal of path's document type declaration.
bool IsDtdRefusal(HRESULT code, const std::wstring& path);

// Whether path's bytes hold a document type declaration, where one must be:
// before the root, in the head of the file, in any of the encodings a
// parser reads without being told.
bool DeclaresDoctype(const std::wstring& path);

} // namespace xml
