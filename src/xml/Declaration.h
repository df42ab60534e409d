// Keeps a serialized document's bytes true to themselves (the declaration) and
// to the file it was loaded from (byte order mark, line ends), and checks
// that doing so changed nothing else. Pure: no window, no file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace xml
{

// Some DOMs write UTF-8 whatever encoding the declaration names. When bytes
// hold non-ASCII UTF-8 under a declaration naming another encoding, the
// declaration is changed to name UTF-8; otherwise bytes stay as they are.
void MatchDeclarationToBytes(std::string& bytes);

// The encoding the bytes' XML declaration names, as written; "" when none.
std::string DeclaredEncoding(std::string_view bytes);

// What a DOM forgets when it parses a file and writes it again.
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

// What the two functions above must leave alone, taken before they run: a
// hash of the bytes without a leading BOM, the declaration's encoding name,
// a CR right before a LF and the final line ends; and that encoding name.
struct ContentFingerprint
{
    std::uint64_t hash = 0;
    std::string encoding;
};
ContentFingerprint TakeFingerprint(std::string_view bytes);

// The check before fixed bytes reach the disk: true when they have the
// fingerprint of the serialized bytes, name the same encoding or UTF-8, and
// are valid UTF-8 wherever they say they are.
bool IsFixedFormOf(std::string_view fixed, const ContentFingerprint& serialized);

} // namespace xml
