// Whether a parser refused a file for its DTD. Some of MSXML's parsers name
// the DTD; MSXML 3 calls a prohibited one only something out of place before
// the root. A file that declares a DTD is refused for that, whatever else the
// parser found wrong with it, so the file itself decides.
#pragma once

#include <windows.h>

#include <string>

namespace xml
{

// Whether path's bytes hold a document type declaration, where one must be:
// before the root, in the head of the file, in any of the encodings a
// parser reads without being told.
bool DeclaresDoctype(const std::wstring& path);

// The same for a document's bytes already read.
bool BytesDeclareDoctype(const std::string& bytes);

// code: the parser's error status for path.
bool IsRefusedForItsDtd(HRESULT code, const std::wstring& path);

// code: the parser's error status for bytes.
bool AreBytesRefusedForTheirDtd(HRESULT code, const std::string& bytes);

} // namespace xml
