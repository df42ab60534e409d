// Keeps a serialized document's bytes true to themselves (the declaration) and
// to the file it was loaded from (byte order mark, line ends).
#pragma once

#include <string>
#include <string_view>

namespace xml
{

// Some DOMs write UTF-8 whatever encoding the declaration names. When bytes
// hold non-ASCII UTF-8 under a declaration naming another encoding, the
// declaration is changed to name UTF-8; otherwise bytes come back unchanged.
std::string MatchDeclarationToBytes(std::string bytes);

// What a DOM forgets when it parses a file and writes it again.
struct FileForm
{
    bool byteOrderMark = false; // UTF-8 BOM in front
    bool crlf = false;          // every line ends in CR LF
    bool finalNewline = true;   // the last byte is a line end
};

FileForm DetectFileForm(const std::string& bytes);

// Gives freshly serialized bytes the form the original file had. A BOM is
// only put in front of UTF-8.
std::string ApplyFileForm(std::string bytes, const FileForm& form);

// The check before fixed bytes reach the disk: true when fixed is serialized
// with nothing but what the two functions above may change (a BOM in front,
// the declaration's encoding renamed to UTF-8, CR before LF, line ends taken
// off the end), and valid UTF-8 wherever it says it is.
bool IsFixedFormOf(std::string_view fixed, std::string_view serialized);

} // namespace xml
