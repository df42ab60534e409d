// What a DOM forgets when it parses a file and writes it again: the byte
// order mark, the line ends and the last line end. Read from the loaded file,
// given back to the serialization on its way out. Pure: no window, no file.
#pragma once

#include "xml/ByteGatherer.h"
#include "xml/Declaration.h"
#include "xml/StreamHead.h"

#include <functional>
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
    CStreamHead m_head{HasBomLength};
    size_t m_nSeen = 0;
    char m_cLast = '\0';
    bool m_bSawLineEnd = false;
    bool m_bAllCrLf = true;
};

FileForm DetectFileForm(std::string_view bytes);

// Where fixed bytes go, piece by piece, in order. Given to each call of a
// fixer rather than kept by it: what it writes to need not exist when the
// fixer is made. Bytes a fixer holds back go to the out of a later call.
using FixedBytesSink = std::function<void(std::string_view)>;

// The line ends and the last line end of bytes given in order, piece by
// piece, cut anywhere, given the form's; widened lines gathered into pieces
// of a useful size before they go on.
class CLineEndFixer
{
public:
    explicit CLineEndFixer(const FileForm& form);
    void Feed(std::string_view piece, const FixedBytesSink& out);
    void Finish(const FixedBytesSink& out); // after the last piece

private:
    void Pass(std::string_view bytes, const FixedBytesSink& out);

    FileForm m_form;
    std::string m_ends;      // line ends that may be the last ones, held back
    CByteGatherer m_widened; // widened lines on their way out
    char m_cLast = '\0';     // the byte before the next one passed
};

// Serialized bytes, given in order, piece by piece, given the loaded file's
// form on their way to out: the declaration's encoding made true to the bytes
// (MatchDeclarationToText), the byte order mark, the line ends and the last
// line end. A BOM is only put in front of UTF-8. Bytes that name another
// encoding than UTF-8 are held until the last piece, since only then is it
// known whether they are UTF-8; all others pass as they come.
class CFormFixer
{
public:
    explicit CFormFixer(const FileForm& form);
    void Feed(std::string_view piece, const FixedBytesSink& out);
    // After the last piece. documentText is asked for only when held bytes
    // could be UTF-8 as well as the encoding they name.
    void Finish(const DocumentText& documentText, const FixedBytesSink& out);

private:
    void SettleHead(const FixedBytesSink& out);

    FileForm m_form;
    CLineEndFixer m_lines;
    CStreamHead m_head; // the first bytes, until the declaration is known
    enum class Route
    {
        Unknown,
        Pass, // UTF-16: nothing the fix-ups know how to change
        Fix,  // UTF-8, or no encoding named
        Hold, // another encoding named
    } m_route = Route::Unknown;
    std::string m_held;
};

// The whole of what CFormFixer makes of bytes.
std::string FixFileForm(std::string_view bytes, const FileForm& form,
                        const DocumentText& documentText);

} // namespace xml
