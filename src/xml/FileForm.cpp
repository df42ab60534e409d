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
constexpr size_t kHeadStep = 256;

} // namespace

void CFileFormReader::Feed(std::string_view piece)
{
    if (piece.empty())
        return;
    if (m_head.size() < kUtf8Bom.size())
        m_head += piece.substr(0, kUtf8Bom.size() - m_head.size());
    for (size_t i = FindLineFeed(piece); i != std::string_view::npos;
         i = FindLineFeed(piece, i + 1))
    {
        m_bSawLineEnd = true;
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
    form.byteOrderMark = m_head == kUtf8Bom;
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

CLineEndFixer::CLineEndFixer(const FileForm& form, FixedBytesSink out)
    : m_form(form), m_out(std::move(out))
{
}

void CLineEndFixer::Feed(std::string_view piece)
{
    if (piece.empty())
        return;
    if (m_form.finalNewline)
    {
        Pass(piece);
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
    if (!m_ends.empty())
    {
        Pass(m_ends);
        m_ends.clear();
    }
    Pass(piece.substr(0, last + 1));
    m_ends.assign(piece.substr(last + 1));
}

void CLineEndFixer::Pass(std::string_view bytes)
{
    if (bytes.empty())
        return;
    if (!m_form.crlf)
    {
        m_out(bytes);
        return;
    }
    // Short runs are gathered, long ones go on as they are.
    const auto take = [this](std::string_view run)
    {
        if (run.size() >= kPassOn)
        {
            Flush();
            m_out(run);
            return;
        }
        m_buffer.append(run);
        if (m_buffer.size() >= kPassOn)
            Flush();
    };
    size_t from = 0;
    for (size_t i = FindLineFeed(bytes); i != std::string_view::npos;
         i = FindLineFeed(bytes, i + 1))
    {
        if ((i == 0 ? m_cLast : bytes[i - 1]) == '\r')
            continue;
        take(bytes.substr(from, i - from));
        m_buffer += '\r';
        from = i;
    }
    take(bytes.substr(from));
    m_cLast = bytes.back();
}

void CLineEndFixer::Flush()
{
    if (m_buffer.empty())
        return;
    m_out(m_buffer);
    m_buffer.clear();
}

void CLineEndFixer::Finish()
{
    m_ends.clear(); // the last line ends, which the file did not have
    Flush();
}

CFormFixer::CFormFixer(const FileForm& form, FixedBytesSink out)
    : m_form(form), m_out(out), m_lines(form, out)
{
}

void CFormFixer::Feed(std::string_view piece)
{
    // The head is taken a little at a time: a piece may be the whole document.
    while (m_route == Route::Unknown && !piece.empty())
    {
        const size_t take = std::min<size_t>(piece.size(), kHeadStep);
        m_head.append(piece.substr(0, take));
        piece.remove_prefix(take);
        if (m_head.size() >= kUtf8Bom.size() && IsDeclarationSettled(m_head))
            SettleHead();
    }
    if (piece.empty())
        return;
    switch (m_route)
    {
    case Route::Unknown:
        break;
    case Route::Pass:
        m_out(piece);
        break;
    case Route::Fix:
        m_lines.Feed(piece);
        break;
    case Route::Hold:
        m_held.append(piece);
        break;
    }
}

void CFormFixer::SettleHead()
{
    const EncodingValue value = FindEncodingValue(m_head);
    if (StartsAsUtf16(m_head))
    {
        m_route = Route::Pass;
        m_out(m_head);
    }
    else if (value.Found() &&
             !NamesUtf8(std::string_view(m_head).substr(value.first, value.last - value.first)))
    {
        m_route = Route::Hold;
        m_held = std::move(m_head);
    }
    else
    {
        // UTF-8, as the declaration says; should the bytes not be, the check
        // refuses them.
        m_route = Route::Fix;
        if (m_form.byteOrderMark && m_head.rfind(kUtf8Bom, 0) != 0)
            m_out(kUtf8Bom);
        m_lines.Feed(m_head);
    }
    m_head.clear();
}

void CFormFixer::Finish(const DocumentText& documentText)
{
    if (m_route == Route::Unknown)
        SettleHead();
    if (m_route == Route::Hold)
    {
        const bool namesUtf8 = MatchDeclarationToText(m_held, documentText);
        const bool ascii = std::all_of(m_held.begin(), m_held.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (m_form.byteOrderMark && m_held.rfind(kUtf8Bom, 0) != 0 && (namesUtf8 || ascii))
            m_out(kUtf8Bom);
        m_lines.Feed(m_held);
        std::string().swap(m_held);
    }
    if (m_route != Route::Pass)
        m_lines.Finish();
}

std::string FixFileForm(std::string_view bytes, const FileForm& form,
                        const DocumentText& documentText)
{
    std::string fixed;
    fixed.reserve(bytes.size() + bytes.size() / 16 + kUtf8Bom.size());
    CFormFixer fixer(form, [&fixed](std::string_view piece) { fixed.append(piece); });
    fixer.Feed(bytes);
    fixer.Finish(documentText);
    return fixed;
}

} // namespace xml
