// What a DOM forgets when it parses a file and writes it again: the byte
// order mark, the line ends and the last line end. Read from the loaded file,
// given back to the serialization. Pure: no window, no file.
#pragma once

#include <string>
#include <string_view>

namespace xml
{

struct FileForm
{
    bool byteOrderMark = false; // UTF-8 BOM in front
    bool crlf = false;          // every line ends in CR LF
    bool finalNewline = true;   // the last byte is a line end
};

// Learns a file's form from its bytes, given in order, piece by piece.
class CFileFormReader
{
public:
    void Feed(std::string_view piece);
    FileForm Result() const;

private:
    std::string m_head; // the first bytes, up to a BOM's length
    size_t m_nSeen = 0;
    char m_cLast = '\0';
    bool m_bSawLineEnd = false;
    bool m_bAllCrLf = true;
};

FileForm DetectFileForm(std::string_view bytes);

// Gives freshly serialized bytes the form the original file had, in place
// (a reserve of a few bytes per line keeps it from moving). A BOM is only put
// in front of UTF-8.
void ApplyFileForm(std::string& bytes, const FileForm& form);

} // namespace xml
