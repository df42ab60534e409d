/*
 * Reads a file's form from its bytes and applies it to a new serialization, both in a stream.
 * CFormFixer collects the head until the declaration is settled, picks a route from it, then sends
 * later pieces straight out, through CLineEndFixer, or into a buffer. State carried between pieces
 * lets a cut fall anywhere, even between CR and LF. Finish must follow the last Feed, or bytes
 * still held are lost.
 */
#include "xml/FileForm.h"

#include "text/Utf8.h"
#include "xml/Declaration.h"
#include "xml/LineFeeds.h"

#include <algorithm>

namespace xml
{
namespace
{

constexpr size_t kPassOn = 64 * 1024; // widened bytes gathered before they go on
constexpr std::string_view kCr = "\r";

// Enough of the head to fix: the declaration known, and the mark or UTF-16's
// told apart.
bool IsFixersHead(std::string_view head)
{
    return HasBomLength(head) && IsDeclarationSettled(head);
}

} // namespace

void CFileFormReader::Feed(std::string_view piece)
{
    if (piece.empty())
        return;
    m_head.CopyFrom(piece);
    for (size_t i = FindLineFeed(piece); i != std::string_view::npos;
         i = FindLineFeed(piece, i + 1))
    {
        m_bSawLineEnd = true;
        // The CR may have ended the piece before: "a\r" then "\nb" still counts as CR LF.
        const char before = i == 0 ? m_cLast : piece[i - 1];
        if (before != '\r')
            m_bAllCrLf = false;
    }
    m_nSeen += piece.size();
    m_cLast = piece.back();
}

FileForm CFileFormReader::Result() const
{
    FileForm form;
    form.byteOrderMark = m_head.Bytes().rfind(kUtf8Bom, 0) == 0;
    // m_bAllCrLf starts true, so a file without a line feed needs the other flag to keep it from
    // counting as CR LF.
    form.crlf = m_bSawLineEnd && m_bAllCrLf;
    form.finalNewline = m_nSeen > 0 && m_cLast == '\n';
    return form;
}

FileForm DetectFileForm(std::string_view bytes)
{
    CFileFormReader reader;
    reader.Feed(bytes);
    return reader.Result();
}

CLineEndFixer::CLineEndFixer(const FileForm& form) : m_form(form), m_widened(kPassOn)
{
}

void CLineEndFixer::Feed(std::string_view piece, const FixedBytesSink& out)
{
    if (piece.empty())
        return;
    // Line ends at the end are to stay, so nothing needs holding back.
    if (m_form.finalNewline)
    {
        Pass(piece, out);
        return;
    }
    // Line ends at the end of a piece may be the file's last: held until
    // something else follows them.
    const size_t last = piece.find_last_not_of("\r\n");
    if (last == std::string_view::npos)
    {
        m_ends.append(piece);
        return;
    }
    // Something follows the held line ends, so they were not the last and go out ahead of it. With
    // "a\n" then "b\n", the first "\n" goes out before "b" and the second waits, to be dropped by
    // Finish.
    if (!m_ends.empty())
    {
        Pass(m_ends, out);
        m_ends.clear();
    }
    Pass(piece.substr(0, last + 1), out);
    m_ends.assign(piece.substr(last + 1));
}

void CLineEndFixer::Pass(std::string_view bytes, const FixedBytesSink& out)
{
    if (bytes.empty())
        return;
    // These bytes bypass m_widened, so the gatherer stays empty for this form.
    if (!m_form.crlf)
    {
        out(bytes);
        return;
    }
    size_t from = 0;
    for (size_t i = FindLineFeed(bytes); i != std::string_view::npos;
         i = FindLineFeed(bytes, i + 1))
    {
        if ((i == 0 ? m_cLast : bytes[i - 1]) == '\r')
            continue;
        m_widened.Add(bytes.substr(from, i - from), out);
        m_widened.Add(kCr, out);
        // The line feed itself opens the next stretch: "a\nb" goes on as "a", CR, "\nb". A line
        // feed already after a CR is left within its stretch.
        from = i;
    }
    m_widened.Add(bytes.substr(from), out);
    m_cLast = bytes.back();
}

void CLineEndFixer::Finish(const FixedBytesSink& out)
{
    m_ends.clear(); // the last line ends, which the file did not have
    m_widened.Flush(out);
}

CFormFixer::CFormFixer(const FileForm& form)
    : m_form(form), m_lines(form), m_head(IsFixersHead)
{
}

void CFormFixer::Feed(std::string_view piece, const FixedBytesSink& out)
{
    if (m_route == Route::Unknown)
    {
        if (!m_head.TakeFrom(piece))
            return;
        SettleHead(out);
    }
    // What TakeFrom leaves of the piece goes on below by the route just chosen.
    if (piece.empty())
        return;
    switch (m_route)
    {
    case Route::Unknown:
        break;
    case Route::Pass:
        out(piece);
        break;
    case Route::Fix:
        m_lines.Feed(piece, out);
        break;
    case Route::Hold:
        m_held.append(piece);
        break;
    }
}

void CFormFixer::SettleHead(const FixedBytesSink& out)
{
    std::string head = m_head.Release();
    const EncodingValue value = FindEncodingValue(head);
    // Tested first: UTF-16 yields no encoding value here and would otherwise fall to Fix, where a
    // single CR byte put in would break its two-byte units.
    if (StartsAsUtf16(head))
    {
        m_route = Route::Pass;
        out(head);
    }
    else if (value.Found() &&
             !NamesUtf8(std::string_view(head).substr(value.first, value.last - value.first)))
    {
        m_route = Route::Hold;
        m_held = std::move(head);
    }
    else
    {
        // UTF-8, as the declaration says; should the bytes not be, the check
        // refuses them.
        m_route = Route::Fix;
        // Sent directly to out while m_lines has received nothing yet, so the mark comes before
        // all other bytes.
        if (m_form.byteOrderMark && head.rfind(kUtf8Bom, 0) != 0)
            out(kUtf8Bom);
        m_lines.Feed(head, out);
    }
}

void CFormFixer::Finish(const DocumentText& documentText, const FixedBytesSink& out)
{
    // The input ended before its head was settled, as with a very short or empty one; it is routed
    // as it stands.
    if (m_route == Route::Unknown)
        SettleHead(out);
    if (m_route == Route::Hold)
    {
        const bool namesUtf8 = MatchDeclarationToText(m_held, documentText);
        const bool ascii = std::all_of(m_held.begin(), m_held.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        // Held bytes get the mark only if they were just shown to be UTF-8, or are plain ASCII,
        // which is the same in UTF-8. Bytes really in the named encoding go without it.
        if (m_form.byteOrderMark && m_held.rfind(kUtf8Bom, 0) != 0 && (namesUtf8 || ascii))
            out(kUtf8Bom);
        m_lines.Feed(m_held, out);
        // Swapping with an empty string gives the buffer back, which clear would not.
        std::string().swap(m_held);
    }
    // On the Pass route m_lines was never fed, so it has nothing to finish.
    if (m_route != Route::Pass)
        m_lines.Finish(out);
}

std::string FixFileForm(std::string_view bytes, const FileForm& form,
                        const DocumentText& documentText)
{
    std::string fixed;
    // Room for one added CR per 16 bytes and for the mark: 1600 bytes reserve 1703. Shorter lines
    // only make the string grow again.
    fixed.reserve(bytes.size() + bytes.size() / 16 + kUtf8Bom.size());
    const FixedBytesSink out = [&fixed](std::string_view piece) { fixed.append(piece); };
    CFormFixer fixer(form);
    fixer.Feed(bytes, out);
    fixer.Finish(documentText, out);
    return fixed;
}

} // namespace xml
